#include "selftest/timer_probe_win.h"

#include <chrono>

#include "input/scheduling_win.h"
#include "input/timing_win.h"
#include "selftest/wake_lateness.h"

namespace vorsk {

TimerFacts probeTimer(int waits, PerformanceClock::time_point deadline) {
    TimerFacts facts;
    facts.waitsPerRun = waits;
    SchedulingApi api = systemSchedulingApi();
    const bool multimediaAvailable = api.avSetMmThreadCharacteristics && api.avRevertMmThreadCharacteristics;
    const MultimediaThreadScope multimedia(std::move(api));
    facts.multimedia = !multimediaAvailable  ? MultimediaScheduling::missing
                       : multimedia.active() ? MultimediaScheduling::obtained
                                             : MultimediaScheduling::refused;

    PreciseWaiter waiter;
    facts.kind = waiter.timerKind();
    const WaitingClock clock{[] { return PerformanceClock::now(); },
                             [&](PerformanceClock::time_point due) { return waiter.waitUntil(due); }};
    using std::chrono::milliseconds;
    facts.lateness1ms = measureLateness({waits, std::chrono::duration_cast<Ticks>(milliseconds(1)), deadline}, clock);
    facts.lateness10ms = measureLateness({waits, std::chrono::duration_cast<Ticks>(milliseconds(10)), deadline}, clock);
    return facts;
}

}  // namespace vorsk
