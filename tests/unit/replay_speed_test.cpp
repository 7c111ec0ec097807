// The replay speed's range, as typed on the command line or in the options, and its text.
#include "playback/replay_speed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace vorsk {
namespace {

// NaN compares false with both bounds, so the NaN case checks that it is refused rather than let
// through by a range test.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Both bounds are inside the range, and std::nextafter gives the nearest double just past 0.1 or
// 10. These cases pin the range to the exact double values of the bounds, not to a tolerance.
TEST(ReplaySpeed, Range) {
    struct Case { double speed; bool valid; };
    const Case cases[] = {
        {0.1, true}, {1, true}, {10, true}, {0.5, true}, {9.999, true}, {std::nextafter(0.1, 1.0), true},
        {std::nextafter(0.1, 0.0), false}, {std::nextafter(10.0, 11.0), false}, {0.09, false}, {10.01, false},
        {0, false}, {-1, false}, {-0.5, false}, {kInf, false}, {-kInf, false}, {kNaN, false},
    };
    for (const auto& c : cases) EXPECT_EQ(replaySpeedValid(c.speed), c.valid) << c.speed;
    EXPECT_STREQ(kReplaySpeedRefusal, "回放速度必须在0.1到10倍之间");
}

// Only a plain decimal is read: an optional '+', digits and at most one point with a digit beside
// it (".5" and "3." pass, "." does not). Spaces, exponents and hex are refused, full-width
// characters read as ASCII ones, and the value must then lie in range.
TEST(ReplaySpeed, ReadAsTyped) {
    struct Case { const char* text; std::optional<double> speed; };
    const Case cases[] = {
        {"1", 1.0}, {"0.1", 0.1}, {"10", 10.0}, {"2.5", 2.5}, {".5", 0.5}, {"3.", 3.0}, {"+2", 2.0},
        {"010", 10.0}, {"10.000", 10.0}, {"２．５", 2.5},
        // Outside the range, or no plain decimal.
        {"0.09", std::nullopt}, {"10.0001", std::nullopt}, {"0", std::nullopt}, {"-1", std::nullopt},
        {"", std::nullopt}, {".", std::nullopt}, {"+", std::nullopt}, {"1e0", std::nullopt}, {"1.2.3", std::nullopt},
        {"2x", std::nullopt}, {" 2", std::nullopt}, {"2 ", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"0x2", std::nullopt}, {"1,5", std::nullopt}, {"+-1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(readReplaySpeed(c.text), c.speed) << "\"" << c.text << "\"";
    // 1 followed by 400 zeros is beyond the largest double, and the next text underflows toward
    // zero; both must come back as nullopt.
    EXPECT_EQ(readReplaySpeed("1" + std::string(400, '0')), std::nullopt);
    EXPECT_EQ(readReplaySpeed("0." + std::string(400, '0') + "1"), std::nullopt);
}

// The text must read back as the same double: whole numbers get no point, and 1.0/3 needs 16
// digits.
TEST(ReplaySpeed, TextReadsBackExactly) {
    struct Case { double speed; const char* text; };
    const Case cases[] = {{1, "1"}, {0.1, "0.1"}, {10, "10"}, {2.5, "2.5"}, {0.3, "0.3"}, {1.0 / 3, "0.3333333333333333"}};
    for (const auto& c : cases) {
        EXPECT_EQ(replaySpeedText(c.speed), c.text);
        EXPECT_EQ(readReplaySpeed(replaySpeedText(c.speed)), c.speed) << c.text;
    }
    for (const double speed : {0.1, std::nextafter(0.1, 1.0), 7.0 / 3, std::nextafter(10.0, 0.0)})
        EXPECT_EQ(readReplaySpeed(replaySpeedText(speed)), speed) << replaySpeedText(speed);
}

}  // namespace
}  // namespace vorsk
