// What keeps the auto-clicker from starting, and the notice each refusal shows.
#include "autoclick/auto_click_start.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorsk {
namespace {

using Notice = std::optional<std::string_view>;

// intervalRefusal reads the raw box text, and nullopt means the interval is accepted. The boundary
// is 0.001 inclusive: "0.001" and "0.0019" pass, while "0.0009" and "0.00099999" are refused.
// Exponent form, a full-width digit and the float maximum are all accepted. Empty text, a sign,
// letters, a lone dot, "nan" and the underflowing "-1e400" all get the same too-short notice
// rather than a separate one.
TEST(AutoClickStart, Interval) {
    struct Case { const char* text; Notice notice; };
    // The first refused row is spelled as the literal notice while the others use
    // kIntervalTooShortNotice, so any change to the constant's text fails here. The same pattern
    // ties kClickLimitNotPositiveNotice and kPointOffScreenNotice to their texts in the tables
    // below.
    const Case cases[] = {
        {"0.001", std::nullopt}, {"0.01", std::nullopt}, {"1", std::nullopt}, {"0.0019", std::nullopt},
        {"1e-3", std::nullopt}, {"３", std::nullopt}, {"3.40282e+38", std::nullopt},
        {"0.5秒", std::nullopt},  // read as the clicker reads it: the leading number
        {"0.0009", "间隔时间不能小于0.001秒"}, {"0.00099999", kIntervalTooShortNotice}, {"0", kIntervalTooShortNotice},
        {"", kIntervalTooShortNotice}, {"-1", kIntervalTooShortNotice}, {"-0.5", kIntervalTooShortNotice},
        {"abc", kIntervalTooShortNotice}, {".", kIntervalTooShortNotice}, {"1e-7", kIntervalTooShortNotice},
        {"-1e400", kIntervalTooShortNotice}, {"nan", kIntervalTooShortNotice},
    };
    // The streamed text names the failing input, because a mismatch between two optionals would
    // not otherwise show which row broke.
    for (const auto& c : cases) EXPECT_EQ(intervalRefusal(c.text), c.notice) << "\"" << c.text << "\"";
}

// The limit is judged only when stopAfterClicks is set: with it cleared, 0 and -5 both pass. When
// set, any value of 1 or more passes, up to at least the int32 maximum, and 0, -1 and the int64
// minimum all get the not-positive notice.
TEST(AutoClickStart, ClickLimit) {
    struct Case { bool stopAfterClicks; std::int64_t limit; Notice notice; };
    const Case cases[] = {
        {false, 0, std::nullopt}, {false, -5, std::nullopt},  // not chosen: the number does not count
        {true, 1, std::nullopt}, {true, 100, std::nullopt}, {true, std::numeric_limits<std::int32_t>::max(), std::nullopt},
        {true, 0, "点击次数必须大于0"}, {true, -1, kClickLimitNotPositiveNotice},
        {true, std::numeric_limits<std::int64_t>::min(), kClickLimitNotPositiveNotice},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clickLimitRefusal(c.stopAfterClicks, c.limit), c.notice) << c.stopAfterClicks << " " << c.limit;
}

// A point passes when it lies in any listed monitor. The second monitor spans x -1280..-1 and y
// -200..823, so (-1,823) passes and (-1,824) fails, and (10,-1) fails because no monitor covers
// it. An empty list or a zero-size rect refuses every point. With atPoint false, nothing is
// checked, even (5000,5000).
TEST(AutoClickStart, PointOnAMonitor) {
    // A primary monitor and one to its left, a little higher; right and bottom edges lie outside.
    const std::vector<ScreenRect> two{{0, 0, 1920, 1080}, {-1280, -200, 0, 824}};
    // The int32 extremes put a point at the far corner of the coordinate range, and it must be
    // refused like any other off-screen point.
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min(), kMax = std::numeric_limits<std::int32_t>::max();
    struct Case { bool atPoint; ScreenPoint point; std::vector<ScreenRect> monitors; Notice notice; };
    const Case cases[] = {
        {true, {0, 0}, two, std::nullopt}, {true, {1919, 1079}, two, std::nullopt},
        {true, {-1280, -200}, two, std::nullopt}, {true, {-1, 823}, two, std::nullopt},
        {true, {1920, 500}, two, "固定位置不在屏幕上"}, {true, {500, 1080}, two, kPointOffScreenNotice},
        {true, {-1, 824}, two, kPointOffScreenNotice}, {true, {-1281, 0}, two, kPointOffScreenNotice},
        {true, {10, -1}, two, kPointOffScreenNotice},  // above the primary, beside the other one's top
        {true, {kMin, kMax}, two, kPointOffScreenNotice},
        {true, {0, 0}, {}, kPointOffScreenNotice},
        {true, {0, 0}, {{0, 0, 0, 0}}, kPointOffScreenNotice},
        {false, {5000, 5000}, two, std::nullopt}, {false, {0, 0}, {}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pointRefusal(c.atPoint, c.point, c.monitors), c.notice) << c.atPoint << " " << c.point.x << "," << c.point.y;
}

// The refusals are checked in a fixed order (interval, then click limit, then point) and only the
// first is returned. "all wrong" shows the interval notice. Mending the interval exposes the limit
// notice, and mending that exposes the point notice.
TEST(AutoClickStart, TheFirstRefusalIsShown) {
    // On this monitor (799,599) is the last point inside, and (800,0) lies just past its right
    // edge.
    const std::vector<ScreenRect> monitors{{0, 0, 800, 600}};
    struct Case { const char* what; AutoClickStart start; Notice notice; };
    // Braces fill AutoClickStart in the order interval text, clickAtPoint, point, stopAfterClicks,
    // clickLimit. Default Settings, passed through autoClickStartOf, must raise no refusal.
    const Case cases[] = {
        {"defaults", autoClickStartOf(Settings{}), std::nullopt},
        {"all chosen and fine", {"0.1", true, {799, 599}, true, 3}, std::nullopt},
        {"all wrong", {"0", true, {800, 0}, true, 0}, kIntervalTooShortNotice},
        {"limit and point wrong", {"0.1", true, {800, 0}, true, 0}, kClickLimitNotPositiveNotice},
        {"point wrong", {"0.1", true, {800, 0}, true, 1}, kPointOffScreenNotice},
    };
    for (const auto& c : cases) EXPECT_EQ(autoClickStartRefusal(c.start, monitors), c.notice) << c.what;
}

// autoClickStartOf turns the stored float 0.0005f into the text "0.0005" rather than a longer
// float expansion, and copies the flags, point and limit unchanged.
TEST(AutoClickStart, ReadFromTheOptions) {
    Settings s;
    s.intervalSeconds = 0.0005f;
    s.clickAtPoint = true;
    s.clickPoint = {-5, 7};
    s.stopAfterClicks = true;
    s.clickLimit = 12;
    const AutoClickStart start = autoClickStartOf(s);
    EXPECT_EQ(start.intervalText, "0.0005");
    EXPECT_TRUE(start.clickAtPoint);
    EXPECT_EQ(start.point, (ScreenPoint{-5, 7}));
    EXPECT_TRUE(start.stopAfterClicks);
    EXPECT_EQ(start.clickLimit, 12);
    // The point (-5,7) lies on the monitor spanning x -10..9, and the limit of 12 is positive, so
    // the refusal can only come from the interval text being below 0.001.
    EXPECT_EQ(autoClickStartRefusal(start, std::vector<ScreenRect>{{-10, 0, 10, 10}}), kIntervalTooShortNotice);
}

}  // namespace
}  // namespace vorsk
