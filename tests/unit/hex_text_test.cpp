#include "input/hex_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vorsk {
namespace {

TEST(HexText, Values) {
    struct Case { std::string text; std::uint64_t value; };
    const Case cases[] = {
        {"0x0800", 2048},
        {"ff", 255},
        {"0X1F", 31},
        {"FF", 255},
        {"", 0},
        {"xyz", 0},            // no hexadecimal digit
        {"0x", 0},
        {"g-h 开始", 0},
        {"1 2\t3", 0x123},     // other characters are skipped, not separators
        {"-1", 1},             // no sign
        {"ffffffffffffffff", 0xFFFFFFFFFFFFFFFFull},
        {"123456789abcdef01", 0x23456789ABCDEF01ull},  // 17 digits: the leading 1 is dropped
        {"fedcba9876543210" "0123456789abcdef", 0x0123456789ABCDEFull},
        {"0x00000000_00000800", 2048},
        {"8000000000000000", 0x8000000000000000ull},
        {"键f", 15},            // bytes of a Chinese character are not digits
    };
    for (const auto& c : cases) EXPECT_EQ(hexTextToInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(HexText, LongTextKeepsOnlyTheLastSixteenDigits) {
    const std::string text = std::string(1'000'000, 'f') + "0123456789ABCDEF";
    EXPECT_EQ(hexTextToInteger(text), 0x0123456789ABCDEFull);
}

}  // namespace
}  // namespace vorsk
