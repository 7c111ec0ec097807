#include "selftest/latency_summary.h"

#include <algorithm>
#include <vector>

namespace vorsk {

Ticks nearestRank(std::span<const Ticks> sorted, int percent) {
    const std::size_t p = static_cast<std::size_t>(std::clamp(percent, 1, 100));
    // ceil(p / 100 * n), as a 1-based rank; at least 1 since p >= 1 and n >= 1.
    const std::size_t rank = (p * sorted.size() + 99) / 100;
    return sorted[rank - 1];
}

std::optional<LatencySummary> summarize(std::span<const Ticks> samples) {
    if (samples.empty()) return std::nullopt;
    std::vector<Ticks> sorted(samples.begin(), samples.end());
    std::sort(sorted.begin(), sorted.end());
    return LatencySummary{sorted.size(), nearestRank(sorted, 50), nearestRank(sorted, 90), sorted.back()};
}

}  // namespace vorsk
