/*
 * Tests the random-number helpers. randomStep turns a 32-bit state into a draw, and
 * randomInRangeWith turns a given draw into a value between two bounds. randomInRange and
 * randomIntegerText draw such values themselves and return them as a number or as text. Fixed-draw
 * cases pin exact results, while repeated draws check only the bounds each range can reach.
 */
#include "input/random_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace vorsk {
namespace {

// These are the ends of the 32-bit range, used where the span upper - lower + 1 no longer fits in
// int32.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Each state is paired with the draw randomStep must return for it, and every expected draw here
// is below 32768.
TEST(RandomNumber, GeneratorStepUsesBits16To30) {
    struct Case { std::uint32_t state; std::uint32_t r; };
    const Case cases[] = {
        {0, 38}, {1, 41}, {2531011, 7719}, {505908858, 21238}, {3539360597u, 2437},
        {0xFFFFFFFFu, 35},  // the product wraps modulo 2^32
    };
    for (const auto& c : cases) EXPECT_EQ(randomStep(c.state), c.r) << c.state;
}

// The expected value is lower + r % (upper - lower + 1). For 32767 in kMax-5..kMax the span is 6
// and 32767 % 6 is 1, which gives kMax - 4.
TEST(RandomNumber, RangeFromAGivenStep) {
    struct Case { std::uint32_t r; std::int32_t lower, upper, expected; };
    const Case cases[] = {
        {0, 10, 100, 10},
        {90, 10, 100, 100},
        {91, 10, 100, 10},                  // remainder of a span of 91
        {32767, 0, 100000, 32767},          // a range wider than 32768: only its start occurs
        {32767, -10, 0, 32757},             // upper 0 stands for 2147483647
        {0, -10, 0, -10},
        {32767, kMax - 5, kMax, kMax - 4},  // span 6, no overflow at the top
        {3, -3, -1, -3},
        {7, 5, 5, 5},
        {5, kMin, kMax, kMin + 5},          // span 2^32: no divisor, lower + r
        {32767, kMin, 0, kMin + 32767},     // the same span through the upper-0 rule
    };
    for (const auto& c : cases)
        EXPECT_EQ(randomInRangeWith(c.r, c.lower, c.upper), c.expected)
            << c.r << " in " << c.lower << ".." << c.upper;
}

// The least and most values follow from the rule above with draws up to 32767. A range of
// 0..100000 cannot go past 32767, and -10..0 reaches 32757 because upper 0 widens it to the int32
// maximum.
TEST(RandomNumber, DrawsStayWithinTheirRange) {
    struct Case { std::int32_t lower, upper, least, most; };
    const Case cases[] = {
        {10, 100, 10, 100},
        {0, 100000, 0, 32767},
        {-10, 0, -10, 32757},
        {kMin, kMax, kMin, kMin + 32767},
        {kMin, 0, kMin, kMin + 32767},
        {kMax - 1, kMax, kMax - 1, kMax},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 2000; ++i) {
            const std::int32_t v = randomInRange(c.lower, c.upper);
            ASSERT_GE(v, c.least) << c.lower << ".." << c.upper;
            ASSERT_LE(v, c.most) << c.lower << ".." << c.upper;
        }
    }
}

// Swapped bounds are put in order before the draw. Bounds 0 and 0 give "0", so the upper-0
// widening seen in randomInRange does not show up here. Parsing with stoll and printing back must
// give the same text, which rules out signs, spaces or leading zeros beyond the plain decimal
// form.
TEST(RandomNumber, TextTakesTheBoundsInEitherOrder) {
    EXPECT_EQ(randomIntegerText(10, 10), "10");
    EXPECT_EQ(randomIntegerText(-7, -7), "-7");
    EXPECT_EQ(randomIntegerText(0, 0), "0");
    struct Case { std::int32_t a, b, least, most; };
    const Case cases[] = {{100, 10, 10, 100}, {10, 100, 10, 100}, {-10, -20, -20, -10}, {5, -5, -5, 5}};
    for (const auto& c : cases) {
        for (int i = 0; i < 500; ++i) {
            const std::string text = randomIntegerText(c.a, c.b);
            const long long v = std::stoll(text);
            ASSERT_EQ(std::to_string(v), text);
            ASSERT_GE(v, c.least) << c.a << ", " << c.b;
            ASSERT_LE(v, c.most) << c.a << ", " << c.b;
        }
    }
}

}  // namespace
}  // namespace vorsk
