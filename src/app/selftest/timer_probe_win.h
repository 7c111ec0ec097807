// Which rung of the timer ladder the program's precise waits get here, and how late they wake.
#pragma once

#include "input/timing.h"
#include "selftest/self_test_results.h"

namespace vorsk {

// On the calling thread, set up as the ticker's and the replay's threads are ("Pro Audio"
// multimedia scheduling for as long as it measures): `waits` waits of 1 ms, then as many of 10 ms,
// on a PreciseWaiter. No wait is begun that would end after `deadline`.
TimerFacts probeTimer(int waits, PerformanceClock::time_point deadline);

}  // namespace vorsk
