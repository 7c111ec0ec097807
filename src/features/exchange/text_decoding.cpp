/*
 * Decides how a text file's bytes are encoded and yields them as UTF-8. A byte-order mark fixes
 * UTF-16 or UTF-8; without one, strict UTF-8 is tried first, then GBK through firstInvalidGbk and
 * gbkToUtf8. On a fault, cutAtLineOf trims the result to the whole lines before the bad byte and
 * faultAt pairs them with that line's number. The result views `bytes` when they already are UTF-8
 * and `storage` otherwise, so the caller keeps both alive while reading it.
 */
#include "exchange/text_decoding.h"

#include <algorithm>

#include "common/text_codec.h"

namespace vorsk {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

unsigned byteAt(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// The lines of `text` before the one that holds offset `at` (line feeds are single bytes in every
// encoding read here), and that line's 1-based number.
struct CutAtLine {
    std::string_view before;
    std::size_t line;
};
CutAtLine cutAtLineOf(std::string_view text, std::size_t at) {
    // Searching from at - 1 finds the feed that ends the previous line even when `at` lies on a
    // feed.
    const std::size_t feed = text.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t lineStart = feed == std::string_view::npos || at == 0 ? 0 : feed + 1;
    std::size_t line = 1;
    for (std::size_t f = text.find('\n'); f < lineStart; f = text.find('\n', f + 1)) ++line;
    return {text.substr(0, lineStart), line};
}

DecodedText faultAt(const CutAtLine& cut, std::string_view reason) {
    return DecodedText{cut.before, Status(StatusCode::badText, {}, reason, cut.line)};
}

// UTF-16 after its mark into `out` as UTF-8. A lone surrogate or an odd last byte is a fault on
// the line it lies on.
DecodedText decodeUtf16(std::string_view units, bool bigEndian, std::string& out) {
    const auto unitAt = [&](std::size_t i) -> char32_t {
        const unsigned first = byteAt(units, 2 * i), second = byteAt(units, 2 * i + 1);
        // Little-endian bytes 41 00 give unit 0x0041.
        return bigEndian ? (first << 8) | second : (second << 8) | first;
    };
    const std::size_t count = units.size() / 2;
    out.clear();
    // A 2-byte unit becomes at most 3 UTF-8 bytes, hence 1.5 times the input.
    out.reserve(units.size() + units.size() / 2);
    for (std::size_t i = 0; i < count; ++i) {
        char32_t cp = unitAt(i);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count && unitAt(i + 1) >= 0xDC00 && unitAt(i + 1) <= 0xDFFF) {
            // A high and a low surrogate combine: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // `out` holds everything decoded so far, so the fault lies on its last line.
            return faultAt(cutAtLineOf(out, out.size()), "含有无效的 UTF-16 字符");
        }
        appendUtf8(out, cp);
    }
    // The odd byte is left out of count, so it is reported only after all whole units have
    // decoded.
    if (units.size() % 2 != 0) return faultAt(cutAtLineOf(out, out.size()), "含有无效的 UTF-16 字符");
    return DecodedText{out, {}};
}

}  // namespace

std::size_t firstInvalidUtf8(std::string_view s) {
    const std::size_t size = s.size();
    const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t i = 0;
    while (i < size) {
        const unsigned b0 = bytes[i];
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t cp = 0, min = 0;
        if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; min = 0x80; }
        else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; min = 0x800; }
        else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; min = 0x10000; }
        else return i;
        // Fewer bytes remain than the sequence needs.
        if (size - i <= extra) return i;
        for (std::size_t k = 1; k <= extra; ++k) {
            const unsigned b = bytes[i + k];
            if ((b & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Rejects overlong forms: C0 80 decodes to 0, below the minimum 0x80.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += 1 + extra;
    }
    return size;
}

std::size_t firstInvalidGbk(std::string_view s) {
    const std::size_t size = s.size();
    const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t i = 0;
    while (i < size) {
        const unsigned lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // 0x80 and 0xFF are never lead bytes; a lead in the last position has no trail.
        if (lead == 0x80 || lead == 0xFF || i + 1 == size) return i;
        const unsigned trail = bytes[i + 1];
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return i;
        i += 2;
    }
    return size;
}

DecodedText decodeTextFile(std::string_view bytes, std::string& storage) {
    if (bytes.starts_with(kUtf16LeMark) || bytes.starts_with(kUtf16BeMark)) {
        return decodeUtf16(bytes.substr(2), bytes.starts_with(kUtf16BeMark), storage);
    }
    if (bytes.starts_with(kUtf8Mark)) {
        const std::string_view text = bytes.substr(kUtf8Mark.size());
        const std::size_t bad = firstInvalidUtf8(text);
        if (bad != text.size()) return faultAt(cutAtLineOf(text, bad), "含有无效的 UTF-8 字节");
        return DecodedText{text, {}};
    }
    const std::size_t notUtf8 = firstInvalidUtf8(bytes);
    // Valid UTF-8 is returned as a view of `bytes`, with nothing copied.
    if (notUtf8 == bytes.size()) return DecodedText{bytes, {}};
    const std::size_t notGbk = firstInvalidGbk(bytes);
    if (notGbk == bytes.size()) {
        storage = gbkToUtf8(bytes);
        return DecodedText{storage, {}};
    }
    // Named where the reading that explains more of the file fails: a stray byte in a UTF-8 file
    // is found on its own line, not where the UTF-8 stops looking like GBK.
    constexpr std::string_view kNeither = "含有无效的字节（既不是 UTF-8 也不是 GBK）";
    // UTF-8 got as far as GBK or further, so the bytes are taken as UTF-8 and viewed unconverted
    // up to the bad line.
    if (notUtf8 >= notGbk) return faultAt(cutAtLineOf(bytes, notUtf8), kNeither);
    const CutAtLine cut = cutAtLineOf(bytes, notGbk);
    // The GBK lines before the fault are converted so the reader can still check them.
    storage = gbkToUtf8(cut.before);
    return faultAt({storage, cut.line}, kNeither);
}

}  // namespace vorsk
