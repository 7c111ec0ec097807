// Waiting to a moment of the PerformanceClock. One ladder of timers for every precise wait of the
// program: a high-resolution waitable timer where the system has one (Windows 10 1803 and later);
// else a standard waitable timer with the system timer period raised to 1 ms for the waiter's
// lifetime (a standard timer otherwise follows the 15.6 ms default); else, with no timer at all,
// slices of at most 10 ms on the stop event. A wait never ends before its moment, and a stop
// event ends it at once.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <optional>

#include "common/handles_win.h"
#include "input/timing.h"

namespace vorsk {

struct WaiterOptions {
    HANDLE stop = nullptr;          // when signalled, ends every wait; not owned (may be null)
    // Set by whoever signals `stop`, before it does: read in place of asking the system about the
    // event, which under Wine is a round trip to the server that a loaded machine makes slow.
    const std::atomic<bool>* stopFlag = nullptr;
    bool dispatchMessages = false;  // dispatch the calling thread's window messages while waiting
    std::optional<TimerKind> only;  // only this rung of the ladder (none: the sliced fallback)
};

class PreciseWaiter {
public:
    explicit PreciseWaiter(const WaiterOptions& options = {});

    TimerKind timerKind() const { return kind_; }
    // Waits until PerformanceClock::now() reaches `due`; false when the stop event ended the
    // wait (also when it was signalled already).
    bool waitUntil(PerformanceClock::time_point due);
    bool waitFor(Ticks duration) { return waitUntil(PerformanceClock::now() + duration); }
    bool stopSignalled() const;

private:
    bool sleepUntil(PerformanceClock::time_point due);
    bool waitHandles(DWORD count, const HANDLE* handles, DWORD timeoutMs, DWORD* which);

    HANDLE stop_;
    const std::atomic<bool>* stopFlag_;
    bool pump_;
    UniqueHandle timer_;
    TimerKind kind_ = TimerKind::none;
    TimerPeriod period_;
};

// Waits `duration` while dispatching the calling thread's messages (a WM_QUIT met meanwhile is
// posted again for the thread's own loop); 0 or less returns at once. Always true.
bool preciseDelay(std::chrono::milliseconds duration);

}  // namespace vorsk
