#include "autoclick/precise_ticker_win.h"

#include <algorithm>
#include <utility>

#include "autoclick/precise_ticker_schedule.h"
#include "input/system_input_win.h"
#include "storage/failure_log_win.h"

namespace vorsk {

namespace {

// A wake-up this close to the due time counts as on time; waiting for less is not worth a
// timer round trip.
constexpr Ticks kOnTime = std::chrono::microseconds(50);

}  // namespace

PreciseTicker::PreciseTicker(std::chrono::milliseconds interval, std::function<void()> onTick,
                             SchedulingApiSource scheduling)
    : interval_(std::max(interval, std::chrono::milliseconds(1))),
      onTick_(std::move(onTick)),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      waiter_({.stop = stop_.get(), .stopFlag = &stopping_}),
      scheduling_(scheduling) {
    if (!stop_ || !onTick_) return;
    try {
        worker_ = std::thread([this] { run(); });
    } catch (...) {
        // No thread, no ticks: running() tells the caller.
        logCurrentException("auto-click: no thread");
    }
}

PreciseTicker::~PreciseTicker() { stop(); }

void PreciseTicker::stop() {
    if (worker_.joinable()) {
        stopping_.store(true, std::memory_order_release);
        SetEvent(stop_.get());
        worker_.join();
    }
}

void PreciseTicker::run() noexcept {
    // The thread's input state exists before the first tick, so the first click is not late.
    prepareInputThread();
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    const MultimediaThreadScope multimedia(scheduling_());
    const Ticks lateLimit = tickLateLimit(interval_, kLateLimitFloor);
    PerformanceClock::time_point due = PerformanceClock::now() + interval_;
    for (;;) {
        if (!waiter_.waitUntil(due - kOnTime)) return;
        try {
            onTick_();
        } catch (...) {
            // Nothing may escape the thread; the next tick tries again.
            failedTicks_.fetch_add(1, std::memory_order_relaxed);
        }
        if (stopping_.load(std::memory_order_acquire)) return;
        due = nextTickDue(due, interval_, PerformanceClock::now(), lateLimit);
    }
}

}  // namespace vorsk
