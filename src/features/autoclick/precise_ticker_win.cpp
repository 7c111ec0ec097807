#include "autoclick/precise_ticker_win.h"

#include <algorithm>

#include "autoclick/precise_ticker_schedule.h"

namespace vorsk {

namespace {

// A wake-up this close to the due time counts as on time; waiting for less is not worth a
// timer round trip.
constexpr Ticks kOnTime = std::chrono::microseconds(50);

}  // namespace

PreciseTicker::PreciseTicker(HWND window, UINT message, WPARAM id, std::chrono::milliseconds interval,
                             SchedulingApiSource scheduling)
    : window_(window),
      message_(message),
      id_(id),
      interval_(std::max(interval, std::chrono::milliseconds(1))),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      waiter_({.stop = stop_.get()}),
      scheduling_(scheduling) {
    maxOwed_ = static_cast<int>(std::max<std::int64_t>(1, Ticks(kLateLimitFloor) / interval_));
    if (!stop_) return;
    try {
        worker_ = std::thread([this] { run(); });
    } catch (...) {
        // No thread, no ticks: running() tells the caller.
    }
}

PreciseTicker::~PreciseTicker() {
    if (worker_.joinable()) {
        SetEvent(stop_.get());
        worker_.join();
    }
}

void PreciseTicker::post() noexcept {
    if (pending_.exchange(true, std::memory_order_acq_rel)) return;
    if (!PostMessageW(window_, message_, id_, 0)) pending_.store(false, std::memory_order_release);
}

void PreciseTicker::tickHandled() noexcept {
    pending_.store(false, std::memory_order_release);
    if (owed_.load(std::memory_order_acquire) > 0) post();
}

void PreciseTicker::run() noexcept {
    // The worker only waits; a raised priority keeps its wake-ups punctual on a busy machine.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    const MultimediaThreadScope multimedia(scheduling_());
    const Ticks lateLimit = tickLateLimit(interval_, kLateLimitFloor);
    PerformanceClock::time_point due = PerformanceClock::now() + interval_;
    for (;;) {
        if (!waiter_.waitUntil(due - kOnTime)) return;
        int owed = owed_.load(std::memory_order_relaxed);
        while (!owed_.compare_exchange_weak(owed, std::min(owed + 1, maxOwed_), std::memory_order_acq_rel)) {
        }
        post();
        due = nextTickDue(due, interval_, PerformanceClock::now(), lateLimit);
    }
}

}  // namespace vorsk
