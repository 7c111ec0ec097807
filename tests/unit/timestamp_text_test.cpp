/*
 * Checks formatTimestamp against a table of calendar times and option numbers, expecting the exact
 * text for each family, part and clock choice, including how out-of-range options fall back. It
 * then checks that any invalid date or time gives an empty string for every part, and that
 * compactTimestamp gives the fourteen-digit form.
 */
#include "recordings/timestamp_text.h"

#include <gtest/gtest.h>

namespace vorsk {
namespace {

// Every field but the year is a single digit, so each row shows the zero padding.
constexpr CalendarTime kMorning{2024, 3, 5, 9, 7, 3};
// An afternoon hour, where the clocks differ: 15 shows as 03 on the 12-hour clock and as 15 on the
// 24-hour one.
constexpr CalendarTime kAfternoon{2024, 3, 5, 15, 4, 5};
// Hour zero shows as 00 on the 24-hour clock and as 12 on the 12-hour clock.
constexpr CalendarTime kMidnight{2024, 12, 31, 0, 0, 0};

// One row of the table: the time, the three option numbers, the locale's 24-hour setting and the
// exact text expected.
struct Case {
    CalendarTime time;
    // Family picks the separators or unit marks, and part picks which fields appear. The rows show
    // clock 2 as 24-hour and 1 as 12-hour whatever locale24 says, while 0 and any out-of-range
    // clock follow locale24.
    int family, part, clock;
    bool locale24;
    const char* expected;
};

TEST(TimestampText, Table) {
    const Case cases[] = {
        // The two uses in the program.
        {kMorning, 3, 0, 2, false, "20240305090703"},
        {kMorning, 1, 0, 2, false, "2024-03-05 09:07:03"},
        // Families, date and time.
        {kMorning, 0, 0, 2, false, "2024年03月05日 09时07分03秒"},
        {kMorning, 2, 0, 2, false, "2024/03/05 09/07/03"},
        // Out-of-range families format like family 0.
        {kMorning, 7, 0, 2, false, "2024年03月05日 09时07分03秒"},
        {kMorning, -1, 0, 2, false, "2024年03月05日 09时07分03秒"},
        // Parts.
        {kMorning, 0, 1, 2, false, "2024年03月05日"},
        {kMorning, 1, 1, 2, false, "2024-03-05"},
        {kMorning, 3, 1, 2, false, "20240305"},
        {kMorning, 0, 2, 2, false, "03月05日"},
        {kMorning, 3, 2, 2, false, "0305"},
        {kMorning, 0, 3, 2, false, "09时07分03秒"},
        {kMorning, 1, 3, 2, false, "09:07:03"},
        {kMorning, 2, 4, 2, false, "09/07"},
        {kMorning, 3, 4, 2, false, "0907"},
        {kMorning, 0, 5, 2, false, "07分03秒"},
        {kMorning, 1, 5, 2, false, "07:03"},
        {kMorning, 1, 6, 2, false, "2024-03-05 09:07:03"},
        {kMorning, 1, -3, 2, false, "2024-03-05 09:07:03"},
        // Clocks.
        {kAfternoon, 1, 0, 1, true, "2024-03-05 03:04:05"},
        {kAfternoon, 1, 0, 2, false, "2024-03-05 15:04:05"},
        {kAfternoon, 1, 4, 1, false, "03:04"},
        {kAfternoon, 1, 0, 0, true, "2024-03-05 15:04:05"},
        {kAfternoon, 1, 0, 0, false, "2024-03-05 03:04:05"},
        {kAfternoon, 1, 0, 5, true, "2024-03-05 15:04:05"},
        {kAfternoon, 1, 0, -1, false, "2024-03-05 03:04:05"},
        {kMidnight, 1, 3, 2, false, "00:00:00"},
        {kMidnight, 1, 3, 1, true, "12:00:00"},
        {kMidnight, 3, 0, 2, false, "20241231000000"},
        {{2024, 3, 5, 12, 30, 0}, 1, 4, 1, false, "12:30"},
        {{2024, 3, 5, 23, 59, 59}, 1, 3, 1, false, "11:59:59"},
        // Range of years, leap days.
        {{100, 1, 1, 0, 0, 0}, 1, 1, 2, false, "0100-01-01"},
        {{9999, 12, 31, 23, 59, 59}, 3, 0, 2, false, "99991231235959"},
        {{2024, 2, 29, 1, 2, 3}, 1, 1, 2, false, "2024-02-29"},
        {{2000, 2, 29, 1, 2, 3}, 1, 1, 2, false, "2000-02-29"},
    };
    // Rows share times and often a family, so the streamed option numbers are what name a failing
    // row.
    for (const auto& c : cases) {
        EXPECT_EQ(formatTimestamp(c.time, c.family, c.part, c.clock, c.locale24), c.expected)
            << "family " << c.family << " part " << c.part << " clock " << c.clock;
    }
}

TEST(TimestampText, NothingForADateTimeThatCannotBeFormatted) {
    // Years outside 100 to 9999, 29 February in years that are not leap years (1900 is divisible
    // by 100 but not by 400), a day past the month's end, and a month, day or time field out of
    // range.
    const CalendarTime bad[] = {
        {99, 12, 31, 23, 59, 59}, {10000, 1, 1, 0, 0, 0}, {-5, 1, 1, 0, 0, 0},
        {2023, 2, 29, 0, 0, 0},   {1900, 2, 29, 0, 0, 0}, {2024, 4, 31, 0, 0, 0},
        {2024, 0, 1, 0, 0, 0},    {2024, 13, 1, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0},   {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60},
        {2024, 1, 1, -1, 0, 0},
    };
    for (const auto& t : bad) {
        // Parts 0 to 5 must all reject the time, not only the full form.
        for (int part = 0; part <= 5; ++part) {
            EXPECT_EQ(formatTimestamp(t, 1, part, 2, true), "") << t.year << "-" << t.month << "-" << t.day;
        }
    }
}

TEST(TimestampText, CompactForm) {
    // The digits match family 3, part 0, and joining them to a text prefix keeps them unchanged.
    EXPECT_EQ("录制" + compactTimestamp(kMorning), "录制20240305090703");
    EXPECT_EQ(compactTimestamp({2024, 3, 5, 21, 0, 9}), "20240305210009");
}

}  // namespace
}  // namespace vorsk
