// Date-time texts by picture: four families (Chinese units, dashes, slashes, compact digits), six
// parts, and a 12- or 24-hour clock.
#pragma once

#include <string>

namespace vorsk {

// A local calendar date-time, whole seconds.
struct CalendarTime {
    int year = 0;
    int month = 0;   // 1..12
    int day = 0;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;
    int second = 0;
};

// family: 0 "yyyy年MM月dd日 hh时mm分ss秒", 1 "yyyy-MM-dd hh:mm:ss", 2 "yyyy/MM/dd hh/mm/ss",
//         3 "yyyyMMddhhmmss"; any other value is 0.
// part:   1 date, 2 month and day, 3 time, 4 hour and minute, 5 minute and second; any other value
//         date and time.
// clock:  1 12-hour (hours 01..12, no AM/PM mark), 2 24-hour; any other value follows
//         `localeUses24Hour` (the user's locale setting, read by the caller).
// Empty text for a date-time outside the years 100 to 9999 or one that does not exist.
std::string formatTimestamp(const CalendarTime& time, int family, int part, int clock, bool localeUses24Hour);

// The compact form used in names: 14 digits, year to second, 24-hour clock ("20240305090703").
std::string compactTimestamp(const CalendarTime& time);

}  // namespace vorsk
