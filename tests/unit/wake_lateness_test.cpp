// Measuring how late waits wake, on a clock the test moves: each wait is due one interval after the
// previous one ended, its lateness is counted from that moment, and the run ends at the deadline or
// at a stopped wait.
#include "selftest/wake_lateness.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace vorsk {
namespace {

// A clock that a wait moves to its due moment plus the next overshoot (negative: it ends early);
// the `stopAt`-th wait (1-based; 0 never) reports a stop instead.
struct FakeWaits {
    std::vector<int> overshoots;
    int stopAt = 0;
    std::int64_t time = 1000;
    std::vector<std::int64_t> dues;

    WaitingClock clock() {
        return {[this] { return momentOfTicks(time); },
                [this](PerformanceClock::time_point due) {
                    dues.push_back(tickCount(due));
                    if (static_cast<int>(dues.size()) == stopAt) return false;
                    const std::size_t i = dues.size() - 1;
                    time = tickCount(due) + (i < overshoots.size() ? overshoots[i] : 0);
                    return true;
                }};
    }
};

TEST(WakeLateness, MeasuredFromEachDueMoment) {
    struct Case {
        const char* what;
        int waits;
        int interval;
        std::int64_t deadline;  // ticks
        std::vector<int> overshoots;
        int stopAt;
        std::vector<std::int64_t> dues;
        std::vector<int> lateness;
    };
    const Case cases[] = {
        {"on time and late", 3, 10, 10'000, {0, 3, 7}, 0, {1010, 1020, 1033}, {0, 3, 7}},
        {"the next wait counts from the late wake-up", 3, 100, 10'000, {50, 50, 0}, 0, {1100, 1250, 1400}, {50, 50, 0}},
        {"an early end counts as on time", 2, 10, 10'000, {-4, 2}, 0, {1010, 1016}, {0, 2}},
        {"no wait begins that would end after the deadline", 5, 10, 1025, {}, 0, {1010, 1020}, {0, 0}},
        {"a wait due exactly at the deadline is made", 2, 10, 1020, {}, 0, {1010, 1020}, {0, 0}},
        {"a deadline already passed", 3, 10, 500, {}, 0, {}, {}},
        {"a stopped wait ends the run", 5, 10, 10'000, {1, 1}, 3, {1010, 1021, 1032}, {1, 1}},
        {"no waits asked", 0, 10, 10'000, {}, 0, {}, {}},
        {"a negative count is none", -3, 10, 10'000, {}, 0, {}, {}},
    };
    for (const auto& c : cases) {
        FakeWaits fake{c.overshoots, c.stopAt, 1000, {}};
        const auto samples = measureLateness({c.waits, Ticks(c.interval), momentOfTicks(c.deadline)}, fake.clock());
        EXPECT_EQ(fake.dues, c.dues) << c.what;
        std::vector<int> lateness;
        for (const Ticks t : samples) lateness.push_back(static_cast<int>(t.count()));
        EXPECT_EQ(lateness, c.lateness) << c.what;
    }
}

}  // namespace
}  // namespace vorsk
