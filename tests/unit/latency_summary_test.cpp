// The figures of a list of delays: nearest-rank percentiles of the samples in any order.
#include "selftest/latency_summary.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorsk {
namespace {

// Builds Ticks from plain ints so that cases can be written as lists; count() reads each one back.
std::vector<Ticks> ticks(std::initializer_list<int> values) {
    std::vector<Ticks> out;
    for (const int v : values) out.emplace_back(v);
    return out;
}

// Gives 1..n, or n..1 when descending, so both sorted and reversed input check that order does not
// matter.
std::vector<Ticks> oneTo(int n, bool descending = false) {
    std::vector<Ticks> out;
    for (int i = 1; i <= n; ++i) out.emplace_back(descending ? n + 1 - i : i);
    return out;
}

// The rank is the percent of the count rounded up, counted from 1. With 201 samples the median
// rank is 100.5 rounded up to 101, and p90 is 180.9 rounded up to 181. With 4 samples the median
// rank is exactly 2, which gives the lower middle.
TEST(LatencySummary, NearestRankPercentiles) {
    struct Case {
        const char* what;
        std::vector<Ticks> samples;
        int median, p90, max;
    };
    const Case cases[] = {
        {"one sample is every figure", ticks({7}), 7, 7, 7},
        {"order does not matter", ticks({50, 10, 30}), 30, 50, 50},
        {"even count: the lower middle", ticks({4, 1, 3, 2}), 2, 4, 4},
        {"ten", oneTo(10), 5, 9, 10},
        {"two hundred, descending", oneTo(200, true), 100, 180, 200},
        {"201: ranks round up", oneTo(201), 101, 181, 201},
        {"one outlier moves only the maximum", ticks({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 900}), 1, 1, 900},
        {"equal samples", ticks({3, 3, 3, 3}), 3, 3, 3},
        {"zeros", ticks({0, 0, 0}), 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto summary = summarize(c.samples);
        ASSERT_TRUE(summary) << c.what;
        EXPECT_EQ(summary->count, c.samples.size()) << c.what;
        EXPECT_EQ(summary->median.count(), c.median) << c.what;
        EXPECT_EQ(summary->p90.count(), c.p90) << c.what;
        EXPECT_EQ(summary->max.count(), c.max) << c.what;
    }
}

// An empty list gives no summary at all rather than zeros.
TEST(LatencySummary, NoSamplesNoFigures) { EXPECT_FALSE(summarize({})); }

TEST(LatencySummary, PercentOutsideItsRangeIsClamped) {
    const auto sorted = oneTo(10);
    struct Case {
        int percent, expected;
    };
    // nearestRank takes a list that is already sorted. Percents outside 0..100 are clamped, and
    // rank 0 still picks the first sample. For 10 samples, 11 percent is 1.1, which rounds up to
    // rank 2.
    for (const Case c : {Case{-5, 1}, Case{0, 1}, Case{1, 1}, Case{10, 1}, Case{11, 2}, Case{100, 10}, Case{250, 10}})
        EXPECT_EQ(nearestRank(sorted, c.percent).count(), c.expected) << c.percent;
}

}  // namespace
}  // namespace vorsk
