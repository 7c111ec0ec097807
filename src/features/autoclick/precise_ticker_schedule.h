// When the auto-click ticker's next tick is due. Ticks sit on a fixed grid of absolute times, so
// a late wake-up does not shift the ticks after it and the pace does not drift. A tick may come
// late, up to a limit, and the ticks behind it then follow at once to keep the pace; past the
// limit (a stall) the ticks it swallowed are dropped rather than delivered in a burst.
#pragma once

#include "input/timing.h"

namespace vorsk {

// The tick after the one due at `due`, fired at `now` (`interval` > 0, `lateLimit` >= 0):
// `due + interval` while that is late by at most `lateLimit`; otherwise the first grid point
// after `now`.
PerformanceClock::time_point nextTickDue(PerformanceClock::time_point due, Ticks interval,
                                         PerformanceClock::time_point now, Ticks lateLimit);

// How late a tick may be delivered: one interval, and never less than `floor`, the wake-up
// lateness a loaded machine shows (timer waits come back milliseconds late now and then).
Ticks tickLateLimit(Ticks interval, Ticks floor);

}  // namespace vorsk
