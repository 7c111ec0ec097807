/*
 * Places the ticker's next tick on its fixed grid.
 */
#include "autoclick/precise_ticker_schedule.h"

#include <algorithm>

namespace vorsk {

PerformanceClock::time_point nextTickDue(PerformanceClock::time_point due, Ticks interval,
                                         PerformanceClock::time_point now, Ticks lateLimit) {
    const PerformanceClock::time_point next = due + interval;
    if (now - next <= lateLimit) return next;
    // For example, with due 0, interval 10, now 45 and limit 20, next is 10 and is 35 late, so the
    // result is 10 + (3+1)*10 = 50, the first grid point after 45.
    return next + ((now - next) / interval + 1) * interval;
}

Ticks tickLateLimit(Ticks interval, Ticks floor) { return std::max(interval, floor); }

}  // namespace vorsk
