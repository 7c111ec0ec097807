// Recording names: the proposed default, what makes a name unusable as the base of its file in
// config\, and keeping a name within the 50 GBK bytes the index holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "recordings/timestamp_text.h"

namespace vorsk {

// The index keeps this many GBK bytes of a name; a longer name would be stored cut, and the index
// row would no longer name its file.
inline constexpr std::size_t kMaxRecordingNameBytes = 50;

enum class NameProblem {
    none,
    tooLong,           // more than kMaxRecordingNameBytes GBK bytes
    forbiddenCharacter,  // \ / : * ? " < > | or a control character
    reservedDevice,    // CON, PRN, AUX, NUL, COM0-9, LPT0-9, CONIN$, CONOUT$ before blanks or a dot
    notGbk,            // a character GBK cannot hold (or text that is not UTF-8)
};

// Why `utf8` cannot name a recording file; none when it can. The empty name is accepted: its file
// is config\.EDB.
NameProblem checkRecordingName(std::string_view utf8);

// "录制" followed by the 14-digit compact timestamp.
std::string defaultRecordingName(const CalendarTime& now);

// GBK bytes a UTF-16 text takes; a character GBK cannot hold counts 2 bytes per code unit.
std::size_t gbkByteCount(std::u16string_view text);

// An edit box that holds at most `limit` GBK bytes: `before` was within the limit, `after` is the
// text after the user's change. The changed middle of `after` is cut (never half a character, never
// half a surrogate pair) until the whole fits; `caret` is the position right after what was kept.
struct FittedText {
    std::u16string text;
    std::size_t caret = 0;
};
FittedText fitToGbkLimit(std::u16string_view before, std::u16string_view after, std::size_t limit);

}  // namespace vorsk
