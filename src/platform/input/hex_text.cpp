#include "input/hex_text.h"

namespace vorsk {

namespace {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::uint64_t hexTextToInteger(std::string_view text) {
    constexpr int kDigitPlaces = 16;
    std::uint64_t value = 0;
    int filled = 0;
    // Right to left: each digit takes the lowest free place, until the 16 places are full.
    for (auto it = text.rbegin(); it != text.rend() && filled < kDigitPlaces; ++it) {
        const int digit = hexDigitValue(*it);
        if (digit < 0) continue;
        value |= static_cast<std::uint64_t>(digit) << (4 * filled);
        ++filled;
    }
    return value;
}

}  // namespace vorsk
