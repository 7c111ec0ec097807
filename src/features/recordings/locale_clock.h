// What the Windows layer feeds formatTimestamp: the user's clock preference and the local time.
#pragma once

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

}  // namespace vorsk
