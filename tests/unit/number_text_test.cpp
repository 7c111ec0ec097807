/*
 * Checks the number helpers by table: readers that take the leading number from text, skipping
 * leading spaces and tabs, accepting full-width digits and signs, and stopping at the first
 * character that does not fit. Out-of-range values clamp to the bounds of the target type. Seconds
 * are turned into milliseconds by cutting toward zero. Text is tidied for whole-number and decimal
 * boxes, values are shown as box text, and single typed characters are filtered for each box.
 */
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorsk {
namespace {

// These are the clamping bounds. "-9223372036854775808" must land exactly on kI64Min rather than
// overflow.
constexpr auto kI64Max = std::numeric_limits<std::int64_t>::max();
constexpr auto kI64Min = std::numeric_limits<std::int64_t>::min();
constexpr auto kI32Max = std::numeric_limits<std::int32_t>::max();
constexpr auto kI32Min = std::numeric_limits<std::int32_t>::min();

TEST(NumberText, Integers) {
    struct Case { const char* text; std::int64_t value; };
    const Case cases[] = {
        {"", 0}, {"abc", 0}, {"12", 12}, {"  12", 12}, {"\t-7x", -7}, {"+5", 5}, {"12a3", 12},
        {"1.9", 1}, {"-", 0}, {"- 3", 0}, {"１２３", 123}, {"－４", -4}, {"＋８", 8}, {"　９", 9},
        {"007", 7}, {"99999999999", 99999999999}, {"99999999999999999999", kI64Max},
        {"-99999999999999999999", kI64Min}, {"-9223372036854775808", kI64Min},
    };
    // The text is streamed with each failure, so the failing row names itself.
    for (const auto& c : cases) EXPECT_EQ(readInteger(c.text), c.value) << c.text;
}

TEST(NumberText, Int32Saturates) {
    EXPECT_EQ(readInt32("99999999999"), kI32Max);
    EXPECT_EQ(readInt32("-99999999999"), kI32Min);
    EXPECT_EQ(readInt32("2147483647"), kI32Max);
    EXPECT_EQ(readInt32("-2147483648"), kI32Min);
    // One past the maximum, 2147483648, clamps to kI32Max rather than wrapping to kI32Min.
    EXPECT_EQ(readInt32("2147483648"), kI32Max);
}

TEST(NumberText, Decimals) {
    struct Case { const char* text; double value; };
    const Case cases[] = {
        {"", 0}, {"x1", 0}, {".", 0}, {"-.", 0}, {"0.01", 0.01}, {" 1.5s", 1.5}, {".5", 0.5}, {"5.", 5},
        {"-0.25", -0.25}, {"1e3", 1000}, {"1E-3", 0.001}, {"2e", 2}, {"2e+", 2}, {"3e-x", 3},
        {"１．５", 1.5}, {"－０．２５", -0.25}, {"1.2.3", 1.2}, {"1e-400", 0}, {"+2.5", 2.5},
    };
    // "1e-400" underflows to 0, while "1e400" overflows to infinity and is checked below.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(readDecimal(c.text), c.value) << c.text;
    EXPECT_TRUE(std::isinf(readDecimal("1e400")));
    EXPECT_LT(readDecimal("-1e400"), 0);
}

TEST(NumberText, SecondsToMillisecondsCutsTowardZero) {
    struct Case { const char* text; std::int32_t ms; };
    const Case cases[] = {
        {"1.005", 1004}, {"2.01", 2009}, {"0.29", 290}, {"0.0015", 1}, {"1.9999", 1999}, {"-1", -1000},
        {"", 0}, {"0.01", 10}, {"1.5", 1500}, {"-0.0005", 0},
        {"4294967.3", kI32Max}, {"1e400", kI32Max}, {"-1e400", kI32Min}, {"99999999999", kI32Max},
    };
    // "1.005" giving 1004 shows the cut acts on the double: 1.005 is stored slightly below itself,
    // so 1004.99… truncates. "4294967.3" seconds is about 4.29e9 ms, past kI32Max.
    for (const auto& c : cases) EXPECT_EQ(readMillisecondsInt32(c.text), c.ms) << c.text;
    // NaN gives 0, and 1e300 clamps to the int64 maximum.
    EXPECT_EQ(secondsToMilliseconds(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(secondsToMilliseconds(1e300), kI64Max);
}

TEST(NumberText, TidyingBoxes) {
    struct Case { const char* text; const char* whole; const char* decimal; };
    const Case cases[] = {
        {"", "", ""}, {"0", "", ""}, {"abc", "", ""}, {"12", "12", "12"}, {"-3", "-3", "-3"},
        {"0.01", "", "0.01"}, {"1.5", "1", "1.5"}, {"007", "7", "7"}, {"99999999999", "2147483647", "1e+11"},
        {"-99999999999", "-2147483648", "-1e+11"}, {"1234567.8", "1234567", "1.23457e+06"},
        {"１２", "12", "12"}, {"1e400", "1", "3.40282e+38"},
    };
    // For "1e400", the whole box reads up to the 'e' and gives "1", while the decimal box clamps
    // to the float maximum.
    for (const auto& c : cases) {
        EXPECT_EQ(tidyWholeNumberText(c.text), c.whole) << c.text;
        EXPECT_EQ(tidyDecimalText(c.text), c.decimal) << c.text;
    }
}

TEST(NumberText, BoxTextOfAValue) {
    struct WholeCase { std::int32_t value; const char* text; };
    const WholeCase wholes[] = {{0, ""}, {1, "1"}, {-7, "-7"}, {kI32Max, "2147483647"}, {kI32Min, "-2147483648"}};
    for (const auto& c : wholes) EXPECT_EQ(wholeNumberBoxText(c.value), c.text) << c.value;
    struct DecimalCase { float value; const char* text; };
    const DecimalCase decimals[] = {
        {0.0f, ""}, {-0.0f, ""}, {0.01f, "0.01"}, {-2.5f, "-2.5"}, {1234567.8f, "1.23457e+06"},
        {0.1f + 0.2f, "0.3"}, {1e-7f, "1e-07"}, {std::numeric_limits<float>::max(), "3.40282e+38"},
    };
    // Six significant digits hide float error, so 0.1f+0.2f shows "0.3"; -0.0f shows empty, as 0
    // does.
    for (const auto& c : decimals) EXPECT_EQ(decimalBoxText(c.value), c.text) << c.value;
}

TEST(NumberText, BoxFilters) {
    for (char32_t c : {U'0', U'9', U'-'}) {
        EXPECT_TRUE(wholeNumberBoxAccepts(c));
        EXPECT_TRUE(decimalBoxAccepts(c));
    }
    EXPECT_FALSE(wholeNumberBoxAccepts(U'.'));
    EXPECT_TRUE(decimalBoxAccepts(U'.'));
    // Full-width '１' is refused here, though the readers accept it in pasted text.
    for (char32_t c : {U'a', U'+', U'e', U' ', U'１'}) {
        EXPECT_FALSE(wholeNumberBoxAccepts(c));
        EXPECT_FALSE(decimalBoxAccepts(c));
    }
}

}  // namespace
}  // namespace vorsk
