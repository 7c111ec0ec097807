// The auto-clicker's clock `时钟_连点`: a thread of its own that waits on a high-resolution
// waitable timer and runs the tick itself at the interval asked for, down to 1 ms, which a window
// timer (10 ms at best, about 15.6 ms by default) cannot do. Ticking on its own thread keeps the
// pace when the GUI thread is busy or slow to be scheduled on a loaded machine: a tick costs no
// hop through a message queue.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <chrono>
#include <functional>
#include <thread>

#include "common/handles_win.h"
#include "input/scheduling_win.h"
#include "input/timing_win.h"

namespace vorsk {

class PreciseTicker {
public:
    // Runs `onTick` on the ticker's thread every `interval` (at least 1 ms), the first one
    // interval from now, until the ticker is destroyed. Ticks sit on a fixed grid: one that comes
    // late is followed at once by those due meanwhile, up to what falls due in kLateLimitFloor
    // (one interval for longer intervals); ticks a longer stall swallowed are dropped rather than
    // sent in a burst. Its thread asks for multimedia scheduling through the table `scheduling`
    // gives.
    PreciseTicker(std::chrono::milliseconds interval, std::function<void()> onTick,
                  SchedulingApiSource scheduling = &systemSchedulingApi);
    // Stops and joins the thread: a tick under way ends first, and none runs after it returns.
    ~PreciseTicker();
    void stop();
    PreciseTicker(const PreciseTicker&) = delete;
    PreciseTicker& operator=(const PreciseTicker&) = delete;

    // False when the thread could not be started (no tick will come).
    bool running() const { return worker_.joinable(); }
    // Ticks whose `onTick` threw, so far. The thread counts and writes nothing; whoever ends the
    // ticker tells of them.
    std::uint64_t failedTicks() const { return failedTicks_.load(std::memory_order_relaxed); }
    // Which timer the thread waits on (PreciseWaiter's ladder).
    TimerKind timerKind() const { return waiter_.timerKind(); }

    static constexpr std::chrono::milliseconds kLateLimitFloor{20};

private:
    void run() noexcept;

    Ticks interval_;
    std::function<void()> onTick_;
    UniqueHandle stop_;
    std::atomic<bool> stopping_{false};  // set before stop_: polled without a system call
    std::atomic<std::uint64_t> failedTicks_{0};
    PreciseWaiter waiter_;
    SchedulingApiSource scheduling_;
    std::thread worker_;
};

}  // namespace vorsk
