// The one rule for reading numbers typed into text boxes, and the tidying of number boxes.
//
// Full-width digits, signs, points and the ideographic space count as their ASCII forms;
// leading blanks are skipped; the longest leading number is taken; no number gives 0.
// Values too large for their target saturate at the target's range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorsk {

// The text with full-width digits, '+', '-', '.' and the ideographic space replaced by ASCII.
std::string asciiNumberText(std::string_view utf8);

// Leading integer (sign, digits), saturated to the 64-bit range.
std::int64_t readInteger(std::string_view utf8);
// Leading integer clamped to the signed 32-bit range.
std::int32_t readInt32(std::string_view utf8);
// Leading decimal (sign, digits, point, fraction, exponent); an overflowing exponent gives +-infinity.
double readDecimal(std::string_view utf8);

// Seconds to milliseconds: a double multiplication by 1000 cut toward zero, saturated (NaN gives 0).
std::int64_t secondsToMilliseconds(double seconds);
std::int32_t clampToInt32(std::int64_t value);
// Seconds typed into a box, as 32-bit milliseconds.
std::int32_t readMillisecondsInt32(std::string_view utf8Seconds);

// Text a whole-number box holds after it loses the focus: the number clamped to 32 bits; "" for 0.
std::string tidyWholeNumberText(std::string_view utf8);
// Text a decimal box holds after it loses the focus: the number in single precision, "%.6g"; "" for 0.
std::string tidyDecimalText(std::string_view utf8);
// The tidied text of a value itself: what the boxes show for a number they hold.
std::string wholeNumberBoxText(std::int32_t value);
std::string decimalBoxText(float value);

// Printable characters a whole-number box accepts ("-" and digits), and a decimal box (also ".").
bool wholeNumberBoxAccepts(char32_t ch);
bool decimalBoxAccepts(char32_t ch);

}  // namespace vorsk
