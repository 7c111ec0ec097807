// ASCII letter case: the one folding the program uses wherever case is ignored. Bytes outside
// 'A'..'Z' stay as they are, so UTF-8 and GBK double-byte characters are never touched (except
// a GBK trail byte, which the caller must step over; see foldAsciiCaseGbk).
#pragma once

#include <string>
#include <string_view>

namespace vorsk {

constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string asciiLowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = asciiLower(c);
    return out;
}

constexpr bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

}  // namespace vorsk
