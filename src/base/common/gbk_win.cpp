// GBK conversion on Windows: code page 936 through the system's converters.
#include <windows.h>

#include "common/text_codec.h"

namespace vorsk {

std::optional<std::string> utf8ToGbk(std::string_view utf8) {
    const std::u16string wide = utf8ToUtf16(utf8);
    // Ill-formed UTF-8 became U+FFFD, which GBK cannot hold: usedDefault reports it.
    if (wide.empty()) return std::string();
    const auto* w = reinterpret_cast<const wchar_t*>(wide.data());
    BOOL usedDefault = FALSE;
    // The first call only measures: with no buffer it returns the byte count and sets usedDefault
    // for any character code page 936 lacks.
    const int n = WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, w, static_cast<int>(wide.size()), nullptr, 0,
                                      nullptr, &usedDefault);
    // WC_NO_BEST_FIT_CHARS stops lookalike substitutions, so usedDefault catches every unmappable
    // character and the text is refused rather than altered.
    if (n <= 0 || usedDefault) return std::nullopt;
    std::string out(static_cast<std::size_t>(n), '\0');
    // The second call fills the buffer of the measured size.
    WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, w, static_cast<int>(wide.size()), out.data(), n, nullptr,
                        &usedDefault);
    if (usedDefault) return std::nullopt;
    return out;
}

std::string gbkToUtf8(std::string_view gbk) {
    // Empty input returns at once: a zero length makes MultiByteToWideChar fail.
    if (gbk.empty()) return {};
    const int n = MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
    // A failed conversion gives an empty string, the same result as empty input.
    if (n <= 0) return {};
    std::u16string wide(static_cast<std::size_t>(n), u'\0');
    // Fills the buffer sized by the measuring call above.
    MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), reinterpret_cast<wchar_t*>(wide.data()),
                        n);
    return utf16ToUtf8(wide);
}

}  // namespace vorsk
