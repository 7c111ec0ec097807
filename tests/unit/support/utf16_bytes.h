// A text as the bytes of a UTF-16 file with its byte-order mark, as Notepad saves "Unicode" and
// "Unicode big endian".
#pragma once

#include <string>
#include <string_view>

#include "common/text_codec.h"

namespace vorsk::testing {

inline std::string utf16Bytes(std::string_view utf8, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : utf8ToUtf16(utf8)) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

}  // namespace vorsk::testing
