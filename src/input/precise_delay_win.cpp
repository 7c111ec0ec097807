/*
 * Waits until a moment on the performance counter. counterTicks turns the counter into 100 ns
 * ticks. The constructor takes the first timer it can create among those `only` allows. waitUntil
 * arms that timer for the ticks still to go and waits on it together with the stop event and, when
 * pumping, the thread's message queue. When there is no timer, or arming or waiting fails,
 * sleepUntil takes over in short slices. Both loops read the counter again after each wake, so an
 * early timer or a message only starts another round.
 */
#include "input/precise_delay_win.h"

#include <mmsystem.h>

#include <algorithm>

#include "input/message_pump_win.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
// Where the system refuses this flag, CreateWaitableTimerExW returns null and the constructor
// moves on to the standard timer.
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace vorsk {

namespace {

// Whole milliseconds covering `ticks`, at least 1.
DWORD coveringMs(std::int64_t ticks) {
    // Rounds up, at 10,000 ticks to the millisecond: 1 tick gives 1 ms and 10,001 ticks give 2 ms.
    const std::int64_t ms = (ticks + 9999) / 10000;
    // Zero or negative ticks still give 1 ms. The upper bound keeps the value well below INFINITE.
    return static_cast<DWORD>(std::clamp<std::int64_t>(ms, 1, 0x7FFFFFFF));
}

}  // namespace

std::int64_t counterTicks() {
    // The frequency is queried once. Falling back to 1 keeps the divisions below from dividing by
    // zero.
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return f.QuadPart > 0 ? f.QuadPart : 1;
    }();
    LARGE_INTEGER c{};
    QueryPerformanceCounter(&c);
    // Split so that the product cannot overflow for any counter value.
    const std::int64_t whole = c.QuadPart / frequency;
    const std::int64_t part = c.QuadPart % frequency;
    // For example, a frequency of 3,000,000 and a counter of 4,500,000 give whole 1 and part
    // 1,500,000, so the result is 10,000,000 + 5,000,000 = 15,000,000 ticks (1.5 s).
    return whole * 10'000'000 + part * 10'000'000 / frequency;
}

PreciseWaiter::PreciseWaiter(HANDLE stopEvent, bool pumpMessages, std::optional<Timer> only)
    : stop_(stopEvent), pump_(pumpMessages) {
    // The timers are tried in a fixed order: high resolution, then standard, then none. `only`
    // limits the choice to one of them.
    if (!only || *only == Timer::highResolution) {
        timer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        if (timer_) kind_ = Timer::highResolution;
    }
    if (!timer_ && (!only || *only == Timer::standard)) {
        // A standard timer follows the system timer resolution (15.6 ms by default).
        periodRaised_ = timeBeginPeriod(1) == TIMERR_NOERROR;
        timer_ = CreateWaitableTimerW(nullptr, FALSE, nullptr);
        if (timer_) kind_ = Timer::standard;
    }
    // Without any timer, Sleep slices still gain from the 1 ms period. If it was already raised
    // for a standard timer that could not be created, it is not raised twice.
    if (!timer_ && !periodRaised_ && (!only || *only == Timer::none)) {
        periodRaised_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    }
}

PreciseWaiter::~PreciseWaiter() {
    if (timer_) CloseHandle(timer_);
    if (periodRaised_) timeEndPeriod(1);
}

bool PreciseWaiter::stopSignalled() const { return stop_ && WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0; }

bool PreciseWaiter::waitHandles(DWORD count, const HANDLE* handles, DWORD timeoutMs, DWORD* which) {
    DWORD r = WAIT_TIMEOUT;
    if (pump_) {
        r = MsgWaitForMultipleObjects(count, handles, FALSE, timeoutMs, QS_ALLINPUT);
    } else if (count > 0) {
        r = WaitForMultipleObjects(count, handles, FALSE, timeoutMs);
    } else {
        // With no handles and no pumping there is nothing to wait on, so r stays WAIT_TIMEOUT.
        Sleep(timeoutMs);
    }
    if (r == WAIT_FAILED) return false;
    *which = r;
    return true;
}

bool PreciseWaiter::waitUntil(std::int64_t due) {
    if (stopSignalled()) return false;
    for (;;) {
        const std::int64_t remaining = due - counterTicks();
        if (remaining <= 0) return true;
        if (!timer_) return sleepUntil(due);
        LARGE_INTEGER relative{};
        // A negative due time is relative and counted in 100 ns units, the same unit as
        // counterTicks, so `remaining` passes through unchanged.
        relative.QuadPart = -remaining;
        if (!SetWaitableTimer(timer_, &relative, 0, nullptr, nullptr, FALSE)) return sleepUntil(due);
        const HANDLE handles[2] = {timer_, stop_};
        // Without a stop event the array holds only the timer, and WAIT_OBJECT_0 + 1 then means
        // messages arrived. That is why the stop test below also checks stop_.
        const DWORD count = stop_ ? 2 : 1;
        DWORD which = 0;
        if (!waitHandles(count, handles, INFINITE, &which)) {
            CancelWaitableTimer(timer_);
            return sleepUntil(due);
        }
        if (which == WAIT_OBJECT_0 + 1 && stop_) {
            CancelWaitableTimer(timer_);
            return false;
        }
        // Messages are reported as the index one past the last handle.
        if (which == WAIT_OBJECT_0 + count) {
            processPendingMessages();
            if (stopSignalled()) return false;
        }
        // The timer fired, or messages came: look at the counter again.
    }
}

bool PreciseWaiter::sleepUntil(std::int64_t due) {
    for (;;) {
        const std::int64_t remaining = due - counterTicks();
        if (remaining <= 0) return true;
        // Slices of at most 10 ms keep the wait bounded even when the waits below fail at once.
        const DWORD slice = std::min<DWORD>(coveringMs(remaining), 10);
        const HANDLE handles[1] = {stop_};
        DWORD which = WAIT_TIMEOUT;
        if (!waitHandles(stop_ ? 1 : 0, handles, slice, &which)) {
            Sleep(slice);
            which = WAIT_TIMEOUT;
        }
        if (stop_ && which == WAIT_OBJECT_0) return false;
        // The message index is 0 without a stop event and 1 with one.
        if (which == WAIT_OBJECT_0 + (stop_ ? 1 : 0) && pump_) processPendingMessages();
        if (stopSignalled()) return false;
    }
}

bool preciseDelay(std::int64_t milliseconds) {
    if (milliseconds <= 0) return true;
    // There is no stop event, so the wait cannot be stopped.
    PreciseWaiter waiter(nullptr, true);
    // Caps the value so that the multiplication by 10,000 cannot overflow int64.
    constexpr std::int64_t kMaxMs = INT64_MAX / 10000;
    waiter.waitFor(std::min(milliseconds, kMaxMs) * 10000);
    return true;
}

}  // namespace vorsk
