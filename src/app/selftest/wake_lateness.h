// How late a timer lets a thread wake: repeated waits of one length, each compared with the moment
// it was due.
#pragma once

#include <functional>
#include <vector>

#include "input/timing.h"

namespace vorsk {

struct LatenessRun {
    int waits = 0;             // how many waits to make
    Ticks interval{};          // each one's length, counted from the end of the one before
    PerformanceClock::time_point deadline{};  // no wait is begun that would be due after it
};

// The clock and the wait under test: `waitUntil` returns false when it was stopped.
struct WaitingClock {
    std::function<PerformanceClock::time_point()> now;
    std::function<bool(PerformanceClock::time_point due)> waitUntil;
};

// For each wait, the time from its due moment to the reading of the clock right after it ended
// (0 when a wait ended early). Fewer than `run.waits` samples when the deadline came first or a
// wait was stopped.
std::vector<Ticks> measureLateness(const LatenessRun& run, const WaitingClock& clock);

}  // namespace vorsk
