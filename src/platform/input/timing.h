// The program's one clock. Portable: the types and the counter arithmetic; the reading of the
// counter itself is Windows code (timing_win.cpp).
#pragma once

#include <chrono>
#include <cstdint>
#include <ratio>

namespace vorsk {

// The performance counter (QueryPerformanceCounter) in 100 ns units, the unit of
// SetWaitableTimer. Steady; its epoch is the system's start.
struct PerformanceClock {
    using rep = std::int64_t;
    using period = std::ratio<1, 10'000'000>;
    using duration = std::chrono::duration<rep, period>;
    using time_point = std::chrono::time_point<PerformanceClock>;
    static constexpr bool is_steady = true;
    static time_point now() noexcept;
};

using Ticks = PerformanceClock::duration;
inline constexpr std::int64_t kTicksPerSecond = Ticks::period::den;

// The rung of the timer ladder a waiter got (timing_win.h): a high-resolution waitable timer, a
// standard one with the system timer period raised to 1 ms, or none (sliced sleeps).
enum class TimerKind { highResolution, standard, none };

// A moment as a plain tick count, for the portable code that counts in ticks.
constexpr std::int64_t tickCount(PerformanceClock::time_point t) { return t.time_since_epoch().count(); }
constexpr PerformanceClock::time_point momentOfTicks(std::int64_t ticks) {
    return PerformanceClock::time_point(Ticks(ticks));
}

// A reading `count` of a counter that runs at `frequency` (> 0) per second, in ticks. Split into
// whole seconds and the rest so that no product overflows, whatever the counter's value.
constexpr Ticks ticksOfCounter(std::int64_t count, std::int64_t frequency) {
    return Ticks(count / frequency * kTicksPerSecond + count % frequency * kTicksPerSecond / frequency);
}

}  // namespace vorsk
