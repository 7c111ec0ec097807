// UTF-8 <-> UTF-16 at the Win32 boundary (wchar_t is 16 bits on Windows).
#pragma once

#include <string>
#include <string_view>

#include "common/text_codec.h"

namespace vorsk {

inline std::wstring widen(std::string_view utf8) {
    const std::u16string w = utf8ToUtf16(utf8);
    return std::wstring(w.begin(), w.end());
}

inline std::string narrow(std::wstring_view wide) {
    return utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

}  // namespace vorsk
