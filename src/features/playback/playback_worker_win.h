// The thread that replays one recording. It touches no window: it reads the options from a shared
// snapshot and tells the owner that it ended by posting a message.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "common/handles_win.h"
#include "input/input_sink.h"
#include "input/scheduling_win.h"
#include "input/timing_win.h"
#include "playback/playback_run.h"
#include "recordings/recorded_event.h"

namespace vorsk {

class PlaybackWorker final : private PlaybackHost {
public:
    // Replays its own copy of `events` into `input`. When it ends it posts `message` with
    // `tag` as wParam to `notify` (when given).
    // The replay thread asks for multimedia scheduling through the table `scheduling` gives.
    PlaybackWorker(EventList events, const SharedPlaybackSettings& settings, InputSink& input, HWND notify,
                   UINT message, WPARAM tag, SchedulingApiSource scheduling = &systemSchedulingApi);
    // Stops the thread and waits for it.
    ~PlaybackWorker();
    PlaybackWorker(const PlaybackWorker&) = delete;
    PlaybackWorker& operator=(const PlaybackWorker&) = delete;

    bool start();
    // Ends the replay at once: no further event is sent, and what it holds down is released here,
    // on the calling thread, before this returns; a wait under way ends.
    void requestStop();
    // The options changed (an endless replay of nothing looks again).
    void settingsChanged();
    // Waits for the thread to end while dispatching the calling thread's messages.
    void join();
    bool running() const;
    PlaybackEnd end() const { return end_; }
    // After join(): what ended the replay early, when something failed on its thread; that
    // thread writes no log, the caller does.
    const std::optional<std::string>& failure() const { return failure_; }

private:
    void run() noexcept;
    // PlaybackHost
    PlaybackSettings settings() override;
    std::int32_t randomExtra(std::int32_t lowerMs, std::int32_t upperMs) override;
    std::int64_t now() override;
    bool waitUntil(std::int64_t due) override;
    bool stopRequested() override;
    bool waitForSettingsChange() override;

    EventList events_;
    const SharedPlaybackSettings& settings_;
    GuardedDispatcher dispatcher_;
    HWND notify_;
    UINT message_;
    WPARAM tag_;
    UniqueHandle stop_;
    std::atomic<bool> stopping_{false};  // set before stop_: polled without a system call
    UniqueHandle changed_;
    SchedulingApiSource scheduling_;
    UniqueHandle finished_;  // set by the thread as its last act: join() waits on it with messages flowing
    std::thread thread_;
    std::unique_ptr<PreciseWaiter> waiter_;
    PlaybackEnd end_ = PlaybackEnd::finished;
    std::optional<std::string> failure_;
};

}  // namespace vorsk
