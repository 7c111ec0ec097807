// When the auto-click ticker's next tick is due. Ticks sit on a fixed grid of absolute times, so
// a late wake-up does not shift the ticks after it and the pace does not drift; after a stall of
// an interval or more, the ticks it swallowed are dropped rather than delivered in a burst.
#pragma once

#include <cstdint>

namespace vorsk {

// The tick after the one due at `due`, fired at `now` (one clock unit throughout, `interval` > 0):
// `due + interval` while that is still ahead of `now`; otherwise the first grid point after `now`.
std::int64_t nextTickDue(std::int64_t due, std::int64_t interval, std::int64_t now);

}  // namespace vorsk
