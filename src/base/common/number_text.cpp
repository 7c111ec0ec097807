/*
 * Reads numbers typed into boxes and writes values back as box text. Each reader runs the text
 * through asciiNumberText, skips blanks and takes the longest leading number; the 32-bit readers
 * clamp a wider result, and the tidy functions read text and rewrite it through the box-text
 * functions.
 */
#include "common/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vorsk {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view skipBlanks(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    return s.substr(i);
}

}  // namespace

std::string asciiNumberText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        // Only three-byte sequences led by 0xEF or 0xE3 can hold a mapped character, and i + 2 <
        // size makes sure both bytes after the lead exist. Example: EF BC 95 is U+FF15 and becomes
        // '5'.
        if (i + 2 < utf8.size() && (b0 == 0xEF || b0 == 0xE3)) {
            const char32_t cp = ((b0 & 0x0F) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                                (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
            char ascii = 0;
            if (cp >= 0xFF10 && cp <= 0xFF19) ascii = static_cast<char>('0' + (cp - 0xFF10));
            else if (cp == 0xFF0B) ascii = '+';
            else if (cp == 0xFF0D) ascii = '-';
            else if (cp == 0xFF0E) ascii = '.';
            else if (cp == 0x3000) ascii = ' ';
            // Anything unmapped or malformed falls through and is copied one byte at a time, so
            // other text passes unchanged.
            if (ascii != 0 && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80 &&
                (static_cast<unsigned char>(utf8[i + 2]) & 0xC0) == 0x80) {
                out += ascii;
                i += 3;
                continue;
            }
        }
        out += utf8[i++];
    }
    return out;
}

std::int64_t readInteger(std::string_view utf8) {
    const std::string text = asciiNumberText(utf8);
    std::string_view s = skipBlanks(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // Accumulate toward the sign so that the most negative value is reachable.
    std::int64_t value = 0;
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    for (char c : s) {
        if (!isDigit(c)) break;
        const int d = c - '0';
        // The check before each step saturates instead of overflowing: at 922337203685477580 a
        // digit 8 exceeds (kMax - 8) / 10 and gives kMax, while 7 lands exactly on kMax; on the
        // negative side 8 lands exactly on kMin.
        if (negative) {
            value = (value < (kMin + d) / 10) ? kMin : value * 10 - d;
        } else {
            value = (value > (kMax - d) / 10) ? kMax : value * 10 + d;
        }
    }
    return value;
}

std::int32_t clampToInt32(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::int32_t readInt32(std::string_view utf8) { return clampToInt32(readInteger(utf8)); }

double readDecimal(std::string_view utf8) {
    const std::string text = asciiNumberText(utf8);
    std::string_view s = skipBlanks(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t mantissaStart = i;
    std::size_t digits = 0;
    // digits counts both sides of the point, so "." gives 0 while "5." and ".5" are numbers.
    while (i < s.size() && isDigit(s[i])) { ++i; ++digits; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) { ++i; ++digits; }
    }
    if (digits == 0) return 0.0;
    std::size_t end = i;
    bool negativeExponent = false;
    // The flag is cleared when no exponent digits follow, so in "5e-" the '-' cannot turn an
    // overflow into 0.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) negativeExponent = s[j++] == '-';
        const std::size_t expDigits = j;
        while (j < s.size() && isDigit(s[j])) ++j;
        if (j > expDigits) end = j;  // an exponent without digits is not part of the number
        else negativeExponent = false;
    }
    std::string_view number = s.substr(mantissaStart, end - mantissaStart);
    // from_chars has no leading '+' and no leading '.'-less form problem; it reads "5." and ".5".
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars leaves value unchanged when out of range, so the result is chosen here: "1e400"
    // gives infinity.
    if (ec == std::errc::result_out_of_range) {
        value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

std::int64_t secondsToMilliseconds(double seconds) {
    // Cut toward zero: 2.5 gives 2500 and -0.0009 gives 0.
    const double ms = std::trunc(seconds * 1000.0);
    if (std::isnan(ms)) return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    // Bounds are compared in double before the cast, as casting outside the int64 range is
    // undefined; -2^63 itself converts exactly.
    if (ms >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (ms < -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(ms);
}

std::int32_t readMillisecondsInt32(std::string_view utf8Seconds) {
    return clampToInt32(secondsToMilliseconds(readDecimal(utf8Seconds)));
}

std::string wholeNumberBoxText(std::int32_t value) { return value == 0 ? std::string() : std::to_string(value); }

std::string decimalBoxText(float value) {
    if (value == 0.0f) return {};
    char buf[32];
    // "%.6g" keeps six significant digits: 1234567 prints as "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(value));
    return buf;
}

std::string tidyWholeNumberText(std::string_view utf8) { return wholeNumberBoxText(readInt32(utf8)); }

std::string tidyDecimalText(std::string_view utf8) {
    double d = readDecimal(utf8);
    // Held within the float range before narrowing: "1e400" tidies to "3.40282e+38".
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    if (d > kFloatMax) d = kFloatMax;
    if (d < -kFloatMax) d = -kFloatMax;
    return decimalBoxText(static_cast<float>(d));
}

// A per-character filter only: "1-2" gets through and reads as 1, and '+' and full-width
// characters are refused though the readers accept them.
bool wholeNumberBoxAccepts(char32_t ch) { return (ch >= U'0' && ch <= U'9') || ch == U'-'; }
bool decimalBoxAccepts(char32_t ch) { return wholeNumberBoxAccepts(ch) || ch == U'.'; }

}  // namespace vorsk
