// Order statistics for the benchmarks' samples.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vorsk::bench {

// The sample at fraction q (0: smallest, 0.5: median, 1: largest), nearest rank; 0 for no samples.
inline double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    const auto i = std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
    return v[i];
}

}  // namespace vorsk::bench
