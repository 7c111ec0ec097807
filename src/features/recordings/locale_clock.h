// The clocks of the recordings: what the Windows layer feeds formatTimestamp (the user's clock
// preference and the local time), and the system time an index row's id is taken from.
#pragma once

#include <cstdint>
#include <string>

#include "recordings/timestamp_text.h"

namespace vorsk {

// LOCALE_ITIME of the user's default locale read as an integer: 1 means a 24-hour clock; anything
// else, an unreadable value included, a 12-hour clock.
bool localeUses24HourClock();

// The current local time, whole seconds.
CalendarTime currentLocalTime();

// formatTimestamp of the current local time with the locale's clock preference.
std::string formatTimestampNow(int family, int part, int clock);

// The creation-time text of an index row saved now: dashes, 24-hour clock ("2024-03-05 21:07:03").
std::string creationTimeNow();

// Whole seconds since 1970-01-01 00:00:00 UTC.
std::int64_t currentUnixSeconds();

}  // namespace vorsk
