// Text conversions. Inside the program text is UTF-8; the Win32 boundary wants UTF-16;
// files hold GBK (code page 936), whose field widths count bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorsk {

// UTF-8 <-> UTF-16. Ill-formed input becomes U+FFFD; never throws.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);
// Appends one code point (at most U+10FFFF, not a surrogate) as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

// UTF-8 -> GBK. Empty optional when a character has no GBK form (or the input is ill-formed).
std::optional<std::string> utf8ToGbk(std::string_view utf8);
// GBK -> UTF-8. Bytes that do not form a GBK character become U+FFFD.
std::string gbkToUtf8(std::string_view gbk);

// Length in bytes of the GBK character that starts with `lead` (1 or 2).
std::size_t gbkCharLength(unsigned char lead);
// The longest prefix of `gbk` of at most `maxBytes` bytes that ends on a character boundary.
std::string_view cutGbk(std::string_view gbk, std::size_t maxBytes);

// ASCII letters A-Z folded to a-z; every byte of a GBK double-byte character is left as it is.
std::string foldAsciiCaseGbk(std::string_view gbk);

}  // namespace vorsk
