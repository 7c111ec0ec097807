#include "playback/playback_worker_win.h"

#include <utility>

#include "input/random_number.h"
#include "input/system_input_win.h"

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
      scheduling_(scheduling) {}

PlaybackWorker::~PlaybackWorker() {
    requestStop();
    join();
}

bool PlaybackWorker::start() {
    if (!stop_ || !changed_ || thread_) return false;
    // The waiter raises the timer resolution for the replay's lifetime where it must.
    waiter_ = std::make_unique<PreciseWaiter>(WaiterOptions{.stop = stop_.get(), .stopFlag = &stopping_});
    thread_.reset(CreateThread(nullptr, 0, &PlaybackWorker::threadMain, this, 0, nullptr));
    return static_cast<bool>(thread_);
}

void PlaybackWorker::requestStop() {
    stopping_.store(true, std::memory_order_release);
    // Only a replay that runs holds anything; a worker that never started sends nothing.
    if (thread_) dispatcher_.stop();
    if (stop_) SetEvent(stop_.get());
}

void PlaybackWorker::settingsChanged() {
    if (changed_) SetEvent(changed_.get());
}

bool PlaybackWorker::running() const { return thread_ && WaitForSingleObject(thread_.get(), 0) == WAIT_TIMEOUT; }

void PlaybackWorker::join() {
    if (!thread_) return;
    const HANDLE thread = thread_.get();
    bool quit = false;
    int quitCode = 0;
    // Messages keep flowing meanwhile: the end report and the windows of this thread stay served.
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                quitCode = static_cast<int>(msg.wParam);
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (quit) PostQuitMessage(quitCode);
    thread_.reset();
    waiter_.reset();
}

DWORD WINAPI PlaybackWorker::threadMain(void* self) {
    auto* worker = static_cast<PlaybackWorker*>(self);
    // The thread's input state exists before the first event is timed, and the replay's waits
    // win over ordinary work on a busy machine.
    prepareInputThread();
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    const MultimediaThreadScope multimedia(worker->scheduling_());
    try {
        worker->end_ = runPlayback(worker->events_, worker->dispatcher_, *worker);
    } catch (...) {
        // Nothing may escape a thread procedure; the replay just ends.
        worker->end_ = PlaybackEnd::stopped;
    }
    if (worker->notify_) PostMessageW(worker->notify_, worker->message_, worker->tag_, 0);
    return 0;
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
