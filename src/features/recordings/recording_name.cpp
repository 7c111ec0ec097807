/*
 * Checks whether a UTF-8 name can be the base of a recording file, and measures UTF-16 edit-box
 * text in GBK bytes. checkRecordingName rejects a name by its bytes first, then by GBK conversion,
 * size and device names. gbkByteCount walks text one character at a time, a surrogate pair
 * counting as one character. fitToGbkLimit uses it to cut only the part an edit changed, and
 * places the caret after what it kept.
 */
#include "recordings/recording_name.h"

#include <algorithm>
#include <array>

#include "common/ascii_case.h"
#include "common/text_codec.h"

namespace vorsk {

namespace {

// Works byte by byte on UTF-8: every byte of a multibyte character is 0x80 or above, so only ASCII
// controls, DEL and the listed punctuation are caught.
bool isForbidden(unsigned char c) {
    if (c < 0x20 || c == 0x7F) return true;
    constexpr std::string_view kForbidden = "\\/:*?\"<>|";
    return kForbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

// Windows resolves these names to devices whatever extension follows, and ignores blanks before
// the dot: "con", "CON .txt" and "Lpt1.EDB" all open a device, not a file.
bool isReservedDevice(std::string_view name) {
    const std::size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (equalIgnoringAsciiCase(base, device)) return true;
    for (std::string_view port : {"COM", "LPT"}) {
        // A port needs at least four bytes: the three letters plus one ASCII digit, or plus a
        // two-byte superscript; "COM" alone or "COM12" falls through to false.
        if (base.size() < 4 || !equalIgnoringAsciiCase(base.substr(0, 3), port)) continue;
        const std::string_view rest = base.substr(3);
        if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9') return true;
        // Superscript one, two and three count as digits here too.
        for (std::string_view sup : {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"})
            if (rest == sup) return true;
    }
    return false;
}

std::size_t gbkBytesOf(std::u16string_view unit) {
    // ASCII takes one GBK byte without a conversion; a character GBK cannot hold counts two bytes
    // per UTF-16 unit, so four for a surrogate pair.
    if (unit.size() == 1 && unit[0] < 0x80) return 1;
    const auto gbk = utf8ToGbk(utf16ToUtf8(unit));
    return gbk ? gbk->size() : 2 * unit.size();
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Length of the character that starts at `i`: 2 for a surrogate pair, else 1.
std::size_t charLength(std::u16string_view text, std::size_t i) {
    return i + 1 < text.size() && isHighSurrogate(text[i]) && isLowSurrogate(text[i + 1]) ? 2 : 1;
}

}  // namespace

NameProblem checkRecordingName(std::string_view utf8) {
    // The order of the tests decides which problem is reported: a name with both a forbidden
    // character and non-GBK text gets forbiddenCharacter. The empty name passes every test.
    for (unsigned char c : utf8)
        if (isForbidden(c)) return NameProblem::forbiddenCharacter;
    const auto gbk = utf8ToGbk(utf8);
    if (!gbk) return NameProblem::notGbk;
    if (gbk->size() > kMaxRecordingNameBytes) return NameProblem::tooLong;
    if (isReservedDevice(utf8)) return NameProblem::reservedDevice;
    return NameProblem::none;
}

std::string defaultRecordingName(const CalendarTime& now) { return "录制" + compactTimestamp(now); }

std::size_t gbkByteCount(std::u16string_view text) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = charLength(text, i);
        bytes += gbkBytesOf(text.substr(i, n));
        i += n;
    }
    return bytes;
}

FittedText fitToGbkLimit(std::u16string_view before, std::u16string_view after, std::size_t limit) {
    if (gbkByteCount(after) <= limit) return {std::u16string(after), after.size()};
    // The change is what lies between the common start and the common end of both texts.
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
    // When the common start ends between the two halves of a pair whose low half changed, it moves
    // back one unit, so the whole pair falls inside the change.
    if (prefix > 0 && prefix < after.size() && isLowSurrogate(after[prefix])) --prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // Likewise, when the common end starts at a low surrogate whose high half lies in the change,
    // it is shortened by one, so the tail never begins mid-pair.
    if (suffix > 0 && suffix < after.size() - prefix && isHighSurrogate(after[after.size() - suffix - 1]) &&
        isLowSurrogate(after[after.size() - suffix]))
        --suffix;
    const std::u16string_view head = after.substr(0, prefix);
    const std::u16string_view inserted = after.substr(prefix, after.size() - prefix - suffix);
    const std::u16string_view tail = after.substr(after.size() - suffix);
    const std::size_t kept = gbkByteCount(head) + gbkByteCount(tail);
    if (kept > limit) return {std::u16string(before), before.size()};  // the change removed nothing it could cut
    // Example: before "ab", after "aXYb" with X and Y two bytes each, limit 4. After takes 6
    // bytes; head "a" and tail "b" keep 2; the budget of 2 takes X and stops at Y, giving "aXb"
    // with the caret at 2.
    std::size_t budget = limit - kept;
    std::size_t take = 0;
    while (take < inserted.size()) {
        const std::size_t n = charLength(inserted, take);
        const std::size_t bytes = gbkBytesOf(inserted.substr(take, n));
        if (bytes > budget) break;
        budget -= bytes;
        take += n;
    }
    std::u16string text(head);
    text += inserted.substr(0, take);
    const std::size_t caret = text.size();
    text += tail;
    return {std::move(text), caret};
}

}  // namespace vorsk
