#include "playback/playback_worker_win.h"

#include <utility>

#include "input/message_pump_win.h"
#include "input/random_number.h"
#include "input/system_input_win.h"
#include "storage/failure_log_win.h"

namespace vorsk {

PlaybackWorker::PlaybackWorker(EventList events, const SharedPlaybackSettings& settings, InputSink& input,
                               HWND notify, UINT message, WPARAM tag, SchedulingApiSource scheduling)
    : events_(std::move(events)),
      settings_(settings),
      dispatcher_(input),
      notify_(notify),
      message_(message),
      tag_(tag),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      changed_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      scheduling_(scheduling),
      finished_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

PlaybackWorker::~PlaybackWorker() {
    requestStop();
    join();
}

bool PlaybackWorker::start() {
    if (!stop_ || !changed_ || !finished_ || thread_.joinable()) return false;
    // The waiter raises the timer resolution for the replay's lifetime where it must.
    waiter_ = std::make_unique<PreciseWaiter>(WaiterOptions{.stop = stop_.get(), .stopFlag = &stopping_});
    try {
        thread_ = std::thread([this] { run(); });
    } catch (...) {
        logCurrentException("replay: no thread");
        waiter_.reset();
        return false;
    }
    return true;
}

void PlaybackWorker::requestStop() {
    stopping_.store(true, std::memory_order_release);
    // Only a replay that runs holds anything; a worker that never started sends nothing.
    if (thread_.joinable()) dispatcher_.stop();
    if (stop_) SetEvent(stop_.get());
}

void PlaybackWorker::settingsChanged() {
    if (changed_) SetEvent(changed_.get());
}

bool PlaybackWorker::running() const {
    return thread_.joinable() && WaitForSingleObject(finished_.get(), 0) == WAIT_TIMEOUT;
}

void PlaybackWorker::join() {
    if (!thread_.joinable()) return;
    // Messages keep flowing meanwhile: the end report and the windows of this thread stay served.
    const HANDLE finished = finished_.get();
    waitHandlingMessages({&finished, 1});
    if (thread_.joinable()) thread_.join();  // a handler run meanwhile may have joined it
    waiter_.reset();
}

void PlaybackWorker::run() noexcept {
    // The thread's input state exists before the first event is timed, and the replay's waits
    // win over ordinary work on a busy machine.
    prepareInputThread();
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    {
        const MultimediaThreadScope multimedia(scheduling_());
        try {
            end_ = runPlayback(events_, dispatcher_, *this);
        } catch (...) {
            // Nothing may escape a thread procedure; the replay just ends, and the GUI thread
            // logs why after the join.
            end_ = PlaybackEnd::stopped;
            try {
                failure_ = currentExceptionText();
            } catch (...) {
                failure_.emplace();
            }
        }
    }
    if (notify_) PostMessageW(notify_, message_, tag_, 0);
    SetEvent(finished_.get());
}

PlaybackSettings PlaybackWorker::settings() { return *settings_.load(); }

std::int32_t PlaybackWorker::randomExtra(std::int32_t lowerMs, std::int32_t upperMs) {
    return randomBetween(lowerMs, upperMs);
}

std::int64_t PlaybackWorker::now() { return tickCount(PerformanceClock::now()); }

bool PlaybackWorker::waitUntil(std::int64_t due) { return waiter_->waitUntil(momentOfTicks(due)); }

bool PlaybackWorker::stopRequested() { return stopping_.load(std::memory_order_acquire); }

bool PlaybackWorker::waitForSettingsChange() {
    const HANDLE handles[2] = {stop_.get(), changed_.get()};
    return WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1;
}

}  // namespace vorsk
