// Hexadecimal text to number, forgiving about prefixes and other characters.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorsk {

// The value of the hexadecimal digits of `text` (0-9, A-F, a-f), every other character skipped:
// "0x0800" is 2048. Only the last 16 digits count; a text without digits gives 0.
std::uint64_t hexTextToInteger(std::string_view text);

}  // namespace vorsk
