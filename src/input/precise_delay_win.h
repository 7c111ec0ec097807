// Waits to a moment on the performance counter: on a high-resolution waitable timer where the
// system has one, else on a standard timer with the system timer resolution raised to 1 ms for the
// waiter's lifetime, else (no timer at all) in slices of Sleep. A stop event ends any wait at once.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

namespace vorsk {

// The performance counter in 100-nanosecond units.
std::int64_t counterTicks();

class PreciseWaiter {
public:
    enum class Timer { highResolution, standard, none };

    // `stopEvent` (may be null) ends every wait when signalled. With `pumpMessages` the calling
    // thread's window messages are dispatched while it waits. `only` forces one kind of timer
    // (none: the sliced-sleep fallback).
    explicit PreciseWaiter(HANDLE stopEvent = nullptr, bool pumpMessages = false, std::optional<Timer> only = {});
    ~PreciseWaiter();
    PreciseWaiter(const PreciseWaiter&) = delete;
    PreciseWaiter& operator=(const PreciseWaiter&) = delete;

    Timer timer() const { return kind_; }
    // Waits until counterTicks() reaches `due`; false when the stop event ended the wait (also
    // when it was already signalled).
    bool waitUntil(std::int64_t due);
    bool waitFor(std::int64_t ticks) { return waitUntil(counterTicks() + ticks); }
    bool stopSignalled() const;

private:
    bool sleepUntil(std::int64_t due);
    bool waitHandles(DWORD count, const HANDLE* handles, DWORD timeoutMs, DWORD* which);

    HANDLE stop_;
    bool pump_;
    HANDLE timer_ = nullptr;
    Timer kind_ = Timer::none;
    bool periodRaised_ = false;
};

// Waits `milliseconds` while dispatching the calling thread's messages; 0 or less returns at once.
// Always true.
bool preciseDelay(std::int64_t milliseconds);

}  // namespace vorsk
