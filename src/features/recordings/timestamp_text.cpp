/*
 * Turns a CalendarTime into text by expanding picture letters from one of four picture families.
 * formatTimestamp first rejects a date-time that does not exist. It then chooses a date picture, a
 * time picture or both by `part`, and expands each on its own. Only the time picture is expanded
 * on the 12-hour clock, so a date picture never changes with the clock setting. compactTimestamp
 * is formatTimestamp fixed to the digits-only family on the 24-hour clock.
 */
#include "recordings/timestamp_text.h"

#include <array>
#include <string_view>

namespace vorsk {

namespace {

struct Pictures {
    std::string_view date, time, monthDay, hourMinute, minuteSecond;
};

// Each family's date picture ends in the blank that separates it from the time, except the compact
// family's, whose date and time run together into 14 digits.
constexpr std::array<Pictures, 4> kFamilies{{
    {"yyyy年MM月dd日 ", "hh时mm分ss秒", "MM月dd日", "hh时mm分", "mm分ss秒"},
    {"yyyy-MM-dd ", "hh:mm:ss", "MM-dd", "hh:mm", "mm:ss"},
    {"yyyy/MM/dd ", "hh/mm/ss", "MM/dd", "hh/mm", "mm/ss"},
    {"yyyyMMdd", "hhmmss", "MMdd", "hhmm", "mmss"},
}};

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// February gets a 29th day only in a leap year; 1900 is not one, since it divides by 100 but not
// by 400.
bool isValid(const CalendarTime& t) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.year < 100 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
    const int days = kDays[t.month - 1] + (t.month == 2 && isLeapYear(t.year) ? 1 : 0);
    return t.day >= 1 && t.day <= days && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
           t.second >= 0 && t.second <= 59;
}

// Pads with leading zeros but never cuts: value 7 with 2 digits gives "07", while 123 gives "123".
void appendPadded(std::string& out, int value, int digits) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < digits) out.append(static_cast<std::size_t>(digits) - s.size(), '0');
    out += s;
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Expands the picture letters; every other character (UTF-8 bytes included) is copied unchanged.
// `twelveHour` decides what "hh" means; "HH" is always 00..23.
std::string expand(std::string_view picture, const CalendarTime& t, bool twelveHour) {
    std::string out;
    std::size_t i = 0;
    while (i < picture.size()) {
        const std::string_view rest = picture.substr(i);
        // The tests are case-sensitive, so "MM" (month) and "mm" (minute) stay apart; "yyyy" is
        // tried first so that no pair test splits it.
        if (rest.starts_with("yyyy")) {
            appendPadded(out, t.year, 4);
            i += 4;
        } else if (rest.starts_with("MM")) {
            appendPadded(out, t.month, 2);
            i += 2;
        } else if (rest.starts_with("dd")) {
            appendPadded(out, t.day, 2);
            i += 2;
        } else if (rest.starts_with("hh")) {
            // Hour 0 and hour 12 both show as 12, and 13 shows as 01; there is no AM/PM mark.
            const int h = twelveHour ? (t.hour % 12 == 0 ? 12 : t.hour % 12) : t.hour;
            appendPadded(out, h, 2);
            i += 2;
        } else if (rest.starts_with("HH")) {
            appendPadded(out, t.hour, 2);
            i += 2;
        } else if (rest.starts_with("mm")) {
            appendPadded(out, t.minute, 2);
            i += 2;
        } else if (rest.starts_with("ss")) {
            appendPadded(out, t.second, 2);
            i += 2;
        } else {
            out += picture[i++];
        }
    }
    return out;
}

}  // namespace

std::string formatTimestamp(const CalendarTime& time, int family, int part, int clock, bool localeUses24Hour) {
    if (!isValid(time)) return {};
    // A family outside 0..3 falls back to family 0.
    const Pictures& p = kFamilies[(family >= 0 && family <= 3) ? family : 0];
    std::string_view datePicture;
    std::string_view timePicture;
    switch (part) {
        // The date picture's trailing blank is only wanted before a time, so it is trimmed when
        // the date stands alone.
        case 1: datePicture = trimBlanks(p.date); break;
        case 2: datePicture = p.monthDay; break;
        case 3: timePicture = p.time; break;
        case 4: timePicture = p.hourMinute; break;
        case 5: timePicture = p.minuteSecond; break;
        default:
            datePicture = p.date;
            timePicture = p.time;
            break;
    }
    // Clock 2 forces the 24-hour clock and clock 1 forces the 12-hour clock; any other value
    // follows the locale.
    const bool twentyFour = clock == 2 || (clock != 1 && localeUses24Hour);
    // On the 24-hour clock "hh" of the time picture reads as "HH"; the pictures are used as they are.
    return expand(datePicture, time, false) + expand(timePicture, time, !twentyFour);
}

std::string compactTimestamp(const CalendarTime& time) { return formatTimestamp(time, 3, 0, 2, true); }

}  // namespace vorsk
