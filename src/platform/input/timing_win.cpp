#include "input/timing_win.h"

#include <algorithm>

#include "input/message_pump_win.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace vorsk {

namespace {

// Whole milliseconds covering `remaining`, at least 1.
DWORD coveringMs(Ticks remaining) {
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(remaining).count();
    return static_cast<DWORD>(std::clamp<std::int64_t>(ms, 1, 0x7FFFFFFF));
}

}  // namespace

PerformanceClock::time_point PerformanceClock::now() noexcept {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return f.QuadPart > 0 ? f.QuadPart : 1;
    }();
    LARGE_INTEGER c{};
    QueryPerformanceCounter(&c);
    return time_point(ticksOfCounter(c.QuadPart, frequency));
}

PreciseWaiter::PreciseWaiter(const WaiterOptions& options)
    : stop_(options.stop), stopFlag_(options.stopFlag), pump_(options.dispatchMessages) {
    const auto allowed = [&](TimerKind kind) { return !options.only || *options.only == kind; };
    if (allowed(TimerKind::highResolution)) {
        timer_.reset(
            CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS));
        if (timer_) kind_ = TimerKind::highResolution;
    }
    if (!timer_ && allowed(TimerKind::standard)) {
        period_ = raiseTimerPeriod(1);
        timer_.reset(CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS));
        if (timer_) kind_ = TimerKind::standard;
    }
    // The sliced fallback sleeps in whole milliseconds: those too want the 1 ms period.
    if (!timer_ && !period_ && allowed(TimerKind::none)) period_ = raiseTimerPeriod(1);
}

bool PreciseWaiter::stopSignalled() const {
    if (stopFlag_) return stopFlag_->load(std::memory_order_acquire);
    return stop_ && WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0;
}

bool PreciseWaiter::waitHandles(DWORD count, const HANDLE* handles, DWORD timeoutMs, DWORD* which) {
    if (pump_) {
        const std::optional<std::size_t> signalled = waitHandlingMessages({handles, count}, timeoutMs);
        *which = signalled ? WAIT_OBJECT_0 + static_cast<DWORD>(*signalled) : WAIT_TIMEOUT;
        return true;
    }
    DWORD r = WAIT_TIMEOUT;
    if (count > 0) {
        r = WaitForMultipleObjects(count, handles, FALSE, timeoutMs);
    } else {
        Sleep(timeoutMs);
    }
    if (r == WAIT_FAILED) return false;
    *which = r;
    return true;
}

bool PreciseWaiter::waitUntil(PerformanceClock::time_point due) {
    if (stopSignalled()) return false;
    for (;;) {
        const Ticks remaining = due - PerformanceClock::now();
        if (remaining <= Ticks::zero()) return true;
        if (!timer_) return sleepUntil(due);
        LARGE_INTEGER relative{};
        relative.QuadPart = -remaining.count();
        if (!SetWaitableTimer(timer_.get(), &relative, 0, nullptr, nullptr, FALSE)) return sleepUntil(due);
        // The stop event first: when it comes together with the timer, the stop wins.
        const HANDLE withStop[2] = {stop_, timer_.get()};
        const HANDLE* handles = stop_ ? withStop : withStop + 1;
        const DWORD count = stop_ ? 2 : 1;
        DWORD which = 0;
        if (!waitHandles(count, handles, INFINITE, &which)) {
            CancelWaitableTimer(timer_.get());
            return sleepUntil(due);
        }
        // A stop returns at once: the timer left running is harmless (the next wait sets it
        // anew), and cancelling it would cost a system call before the replay can release its keys.
        if (stop_ && which == WAIT_OBJECT_0) return false;
        // The timer fired: look at the clock again, a wake-up may come early.
    }
}

bool PreciseWaiter::sleepUntil(PerformanceClock::time_point due) {
    for (;;) {
        const Ticks remaining = due - PerformanceClock::now();
        if (remaining <= Ticks::zero()) return true;
        // Slices of at most 10 ms keep the wait bounded even when the waits below fail at once.
        const DWORD slice = std::min<DWORD>(coveringMs(remaining), 10);
        const HANDLE handles[1] = {stop_};
        DWORD which = WAIT_TIMEOUT;
        if (!waitHandles(stop_ ? 1 : 0, handles, slice, &which)) {
            Sleep(slice);
            which = WAIT_TIMEOUT;
        }
        if (stop_ && which == WAIT_OBJECT_0) return false;
        if (stopSignalled()) return false;
    }
}

bool preciseDelay(std::chrono::milliseconds duration) {
    if (duration <= std::chrono::milliseconds::zero()) return true;
    PreciseWaiter waiter({.dispatchMessages = true});
    // The longest wait whose moment the clock can still hold.
    constexpr auto kLongest = std::chrono::duration_cast<std::chrono::milliseconds>(Ticks::max()) / 2;
    waiter.waitFor(std::min(duration, kLongest));
    return true;
}

}  // namespace vorsk
