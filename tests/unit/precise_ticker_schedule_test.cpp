#include "autoclick/precise_ticker_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace vorsk {
namespace {

// The schedule in whole ticks: moments as tick counts of the clock.
std::int64_t nextDue(std::int64_t due, std::int64_t interval, std::int64_t now, std::int64_t lateLimit) {
    return tickCount(nextTickDue(momentOfTicks(due), Ticks(interval), momentOfTicks(now), Ticks(lateLimit)));
}

TEST(TickSchedule, NextDueTime) {
    struct Case { std::int64_t due, interval, now, lateLimit, next; const char* why; };
    const Case cases[] = {
        {100, 10, 100, 10, 110, "on time: one interval on"},
        {100, 10, 95, 10, 110, "woken early: still one interval on"},
        {100, 10, 109, 10, 110, "a late wake-up does not shift the grid"},
        {100, 10, 120, 10, 110, "the next is late by the limit: it follows at once"},
        {100, 10, 121, 10, 130, "late beyond the limit: the overrun ticks are dropped, the grid kept"},
        {100, 1, 108, 8, 101, "a short interval catches up within the limit"},
        {100, 1, 110, 8, 111, "and skips past it"},
        {100, 10, 110, 0, 110, "no lateness allowed: due now is still on time"},
        {100, 10, 1005, 10, 1010, "a long stall: nothing to catch up"},
        {0, 1, 1'000'000, 0, 1'000'001, "1-unit interval after a stall"},
        {-50, 20, -45, 20, -30, "negative clock values"},
    };
    for (const auto& c : cases) EXPECT_EQ(nextDue(c.due, c.interval, c.now, c.lateLimit), c.next) << c.why;
}

// A clock stepped through stalls: every tick due is fired once; after a short delay the ticks
// behind it follow to keep the count, after a stall past the limit they are dropped, and the
// grid goes on as before.
TEST(TickSchedule, ShortDelaysCatchUpStallsDrop) {
    const std::int64_t interval = 10, lateLimit = 30;
    std::int64_t due = 10;
    int fired = 0, mostAtOnce = 0;
    for (std::int64_t now = 0; now < 1000; ++now) {
        if (now == 100) now = 125;  // 25 units late: within the limit
        if (now == 300) now = 700;  // a stall of 40 ticks
        int atOnce = 0;
        while (due <= now) {
            ++fired;
            ++atOnce;
            due = nextDue(due, interval, now, lateLimit);
            EXPECT_EQ(due % interval, 0) << "off the grid at " << now;
        }
        mostAtOnce = std::max(mostAtOnce, atOnce);
    }
    // 10..290 all (29, the three late ones caught up), the late one of 300 at 700, then 710..990.
    EXPECT_EQ(fired, 29 + 1 + 29);
    EXPECT_LE(mostAtOnce, 1 + lateLimit / interval);
}

}  // namespace
}  // namespace vorsk
