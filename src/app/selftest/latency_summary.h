// The figures a list of measured delays is reported by.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "input/timing.h"

namespace vorsk {

struct LatencySummary {
    std::size_t count = 0;
    Ticks median{};
    Ticks p90{};
    Ticks max{};
};

// The nearest-rank percentile of ascending `sorted` samples (not empty): the smallest sample that
// at least `percent` per cent of the samples do not exceed. `percent` is clamped to 1..100.
Ticks nearestRank(std::span<const Ticks> sorted, int percent);

// Median (50th), 90th percentile and largest sample, in any order; none for no samples.
std::optional<LatencySummary> summarize(std::span<const Ticks> samples);

}  // namespace vorsk
