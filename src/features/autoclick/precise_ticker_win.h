// The auto-clicker's clock `时钟_连点`: a worker thread that waits on a high-resolution waitable
// timer and posts a tick message to a window at the interval asked for, down to 1 ms, which a
// window timer (10 ms at best, about 15.6 ms by default) cannot do.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/win_handles.h"
#include "input/scheduling_win.h"
#include "input/timing_win.h"

namespace vorsk {

class PreciseTicker {
public:
    // Posts `message` with wParam `id` to `window` every `interval` (at least 1 ms),
    // the first one interval from now, until the ticker is destroyed. At most one message is
    // pending: ticks that fall due before the window has called tickHandled() for the last one
    // are counted, and the window takes them all with takeTicks() at its next message. The count
    // stops at what falls due in kLateLimitFloor (one tick for intervals of that length or
    // more), so a stalled GUI thread never finds a flood of ticks when it wakes, while a GUI
    // thread that wakes a few milliseconds late on a loaded machine still keeps the pace.
    // Its thread asks for multimedia scheduling through the table `scheduling` gives.
    PreciseTicker(HWND window, UINT message, WPARAM id, std::chrono::milliseconds interval,
                  SchedulingApiSource scheduling = &systemSchedulingApi);
    ~PreciseTicker();  // stops and joins the worker; no tick is posted after it returns
    PreciseTicker(const PreciseTicker&) = delete;
    PreciseTicker& operator=(const PreciseTicker&) = delete;

    // False when the worker could not be started (no tick will come).
    bool running() const { return worker_.joinable(); }
    // Which timer the worker waits on (PreciseWaiter's ladder).
    TimerKind timerKind() const { return waiter_.timerKind(); }

    // On the window's thread, at a tick message: the ticks due since the last call (0 to
    // maxOwedTicks()).
    int takeTicks() { return owed_.exchange(0, std::memory_order_acq_rel); }
    // On the window's thread once the ticks are handled: the next message may be posted, and is
    // at once when ticks fell due meanwhile.
    void tickHandled() noexcept;
    int maxOwedTicks() const { return maxOwed_; }

    static constexpr std::chrono::milliseconds kLateLimitFloor{20};

private:
    void run() noexcept;
    // Posts the tick message unless one is pending.
    void post() noexcept;

    HWND window_;
    UINT message_;
    WPARAM id_;
    Ticks interval_;
    UniqueHandle stop_;
    PreciseWaiter waiter_;
    int maxOwed_ = 1;
    std::atomic<bool> pending_{false};
    std::atomic<int> owed_{0};
    SchedulingApiSource scheduling_;
    std::thread worker_;
};

}  // namespace vorsk
