#include "autoclick/precise_ticker_schedule.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vorsk {
namespace {

TEST(TickSchedule, NextDueTime) {
    struct Case { std::int64_t due, interval, now, next; const char* why; };
    const Case cases[] = {
        {100, 10, 100, 110, "on time: one interval on"},
        {100, 10, 95, 110, "woken early: still one interval on"},
        {100, 10, 109, 110, "a late wake-up does not shift the grid"},
        {100, 10, 110, 120, "late by one interval: the tick it overran is dropped"},
        {100, 10, 121, 130, "late by two: both overrun ticks dropped, the grid kept"},
        {100, 10, 1005, 1010, "a long stall: nothing to catch up"},
        {0, 1, 1'000'000, 1'000'001, "1-unit interval after a stall"},
        {-50, 20, -45, -30, "negative clock values"},
    };
    for (const auto& c : cases) EXPECT_EQ(nextTickDue(c.due, c.interval, c.now), c.next) << c.why;
}

// A clock stepped through a stall: each tick due is fired once, never two at a time, and the
// grid goes on after the stall as before it.
TEST(TickSchedule, StallDropsMissedTicks) {
    const std::int64_t interval = 10;
    std::int64_t due = 10;
    int fired = 0;
    for (std::int64_t now = 0; now < 1000; ++now) {
        if (now == 100) now = 500;  // the thread sleeps through 40 ticks
        int dueNow = 0;
        while (due <= now) {
            ++fired;
            ++dueNow;
            due = nextTickDue(due, interval, now);
            EXPECT_EQ(due % interval, 0) << "off the grid at " << now;
        }
        ASSERT_LE(dueNow, 1) << "a burst at " << now;
    }
    // 10 to 90, the late one of 100 at 500, then 510 to 990.
    EXPECT_EQ(fired, 9 + 1 + 49);
}

}  // namespace
}  // namespace vorsk
