/*
 * Converts between UTF-8 and UTF-16 through a decoder that yields one code point per call and an
 * encoder that writes one, and measures and cuts GBK text by its lead bytes.
 */
#include "common/text_codec.h"

#include "common/ascii_case.h"

namespace vorsk {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `pos`; advances `pos`. Rejects overlongs, surrogates, > U+10FFFF.
char32_t decodeUtf8(std::string_view s, std::size_t& pos) {
    // The caller keeps pos < size. An invalid lead byte consumes one byte; a bad continuation
    // stops before it, so that byte is decoded on the next call.
    const auto b0 = static_cast<unsigned char>(s[pos++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; min = 0x10000; }
    else return kReplacement;
    for (int i = 0; i < extra; ++i) {
        if (pos >= s.size()) return kReplacement;
        const auto b = static_cast<unsigned char>(s[pos]);
        if ((b & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (b & 0x3F);
        ++pos;
    }
    // min rejects overlong forms: C0 80 decodes to 0, below 0x80, and gives U+FFFD.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}


}  // namespace

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Each code point takes at most as many UTF-16 units as UTF-8 bytes, so this reserve is
    // enough.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = decodeUtf8(utf8, pos);
        // Example: U+1F600 less 0x10000 is 0xF600, giving 0xD83D then 0xDE00.
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A high surrogate without a following low one, or a lone low one, becomes U+FFFD.
            cp = kReplacement;
        }
        appendUtf8(out, cp);
    }
    return out;
}

std::size_t gbkCharLength(unsigned char lead) {
    // Only the lead byte decides; the trail byte is not checked.
    return (lead >= 0x81 && lead <= 0xFE) ? 2 : 1;
}

std::string_view cutGbk(std::string_view gbk, std::size_t maxBytes) {
    std::size_t pos = 0;
    while (pos < gbk.size()) {
        const std::size_t len = gbkCharLength(static_cast<unsigned char>(gbk[pos]));
        // Stops at a character that would cross maxBytes or run past the end: "ab" then a two-byte
        // character, cut to 3, gives "ab", and a lone lead byte at the end is dropped.
        if (pos + len > maxBytes || pos + len > gbk.size()) break;
        pos += len;
    }
    return gbk.substr(0, pos);
}

std::string foldAsciiCaseGbk(std::string_view gbk) {
    std::string out(gbk);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (gbkCharLength(b) == 2) {
            ++i;  // the trail byte may lie in the ASCII letter range: never fold it
        } else {
            out[i] = asciiLower(out[i]);
        }
    }
    return out;
}

}  // namespace vorsk
