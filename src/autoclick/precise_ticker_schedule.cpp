#include "autoclick/precise_ticker_schedule.h"

namespace vorsk {

std::int64_t nextTickDue(std::int64_t due, std::int64_t interval, std::int64_t now) {
    const std::int64_t next = due + interval;
    if (next > now) return next;
    return next + ((now - next) / interval + 1) * interval;
}

}  // namespace vorsk
