// Counter readings to clock ticks: exact (rounded down) for the counter rates systems use, and no
// overflow where the plain product count * 10^7 would leave 64 bits.
#include "input/timing.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vorsk {
namespace {

TEST(Timing, CounterReadingsInTicks) {
    struct Case { std::int64_t count, frequency, ticks; const char* why; };
    const Case cases[] = {
        {123'456'789, 10'000'000, 123'456'789, "a 10 MHz counter is already in ticks"},
        {INT64_MAX, 10'000'000, INT64_MAX, "its whole range"},
        {3'579'545, 3'579'545, 10'000'000, "one second of the ACPI timer"},
        {1'789'772, 3'579'545, 4'999'998, "a part of a second, rounded down"},
        {75'738'241'234'567'891, 2'400'000'000, 315'576'005'144'032, "a year of a 2.4 GHz counter"},
        {999, 1000, 9'990'000, "a slow counter"},
        {0, 3'579'545, 0, "the epoch"},
    };
    for (const auto& c : cases) EXPECT_EQ(ticksOfCounter(c.count, c.frequency).count(), c.ticks) << c.why;
}

}  // namespace
}  // namespace vorsk
