/*
 * Reads the Windows clock and locale for the timestamp and id helpers: the local time in whole
 * seconds, the locale's 12- or 24-hour setting, and UTC seconds taken from the system FILETIME.
 */
#include <windows.h>

#include "common/number_text.h"
#include "common/wide.h"
#include "recordings/locale_clock.h"

namespace vorsk {

bool localeUses24HourClock() {
    wchar_t buffer[4] = {};
    // A call that fails returns 0, and that counts as a 12-hour clock.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ITIME, buffer, 4) == 0) return false;
    return readInteger(narrow(buffer)) == 1;
}

CalendarTime currentLocalTime() {
    SYSTEMTIME st{};
    GetLocalTime(&st);
    return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

std::string formatTimestampNow(int family, int part, int clock) {
    // The locale is read only when the clock choice is left to it.
    const bool locale24 = (clock == 1 || clock == 2) ? false : localeUses24HourClock();
    return formatTimestamp(currentLocalTime(), family, part, clock, locale24);
}

std::string creationTimeNow() { return formatTimestampNow(1, 0, 2); }

std::int64_t currentUnixSeconds() {
    constexpr std::int64_t kUnixEpochAsFileTime = 116444736000000000;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const auto ticks = static_cast<std::int64_t>((static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
    // FILETIME counts 100-nanosecond ticks since 1601, so subtracting the epoch offset and
    // dividing by ten million gives Unix seconds, truncated toward zero.
    return (ticks - kUnixEpochAsFileTime) / 10000000;
}

}  // namespace vorsk
