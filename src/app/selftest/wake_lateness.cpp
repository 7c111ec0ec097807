#include "selftest/wake_lateness.h"

#include <algorithm>

namespace vorsk {

std::vector<Ticks> measureLateness(const LatenessRun& run, const WaitingClock& clock) {
    std::vector<Ticks> lateness;
    lateness.reserve(static_cast<std::size_t>(std::max(run.waits, 0)));
    for (int i = 0; i < run.waits; ++i) {
        const PerformanceClock::time_point due = clock.now() + run.interval;
        if (due > run.deadline) break;
        if (!clock.waitUntil(due)) break;
        lateness.push_back(std::max(clock.now() - due, Ticks::zero()));
    }
    return lateness;
}

}  // namespace vorsk
