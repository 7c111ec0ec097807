/*
 * Computes where the ticker's next tick falls on its grid and how late a tick may be before the
 * skipped ones are dropped.
 */
#include "autoclick/precise_ticker_schedule.h"

#include <algorithm>

namespace vorsk {

std::int64_t nextTickDue(std::int64_t due, std::int64_t interval, std::int64_t now, std::int64_t lateLimit) {
    const std::int64_t next = due + interval;
    if (now - next <= lateLimit) return next;
    // Example: due 100, interval 10, now 135, limit 10: next 110 is 25 late, so 110 + (2 + 1) * 10
    // = 140, the first grid point after 135.
    return next + ((now - next) / interval + 1) * interval;
}

// The tolerated lateness is never less than one interval.
std::int64_t tickLateLimit(std::int64_t interval, std::int64_t floor) { return std::max(interval, floor); }

}  // namespace vorsk
