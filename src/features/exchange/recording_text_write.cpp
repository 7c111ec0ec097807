#include <array>
#include <string>

#include "exchange/delimited_line.h"
#include "exchange/recording_text.h"
#include "exchange/recording_text_columns.h"

namespace vorsk {

namespace {

// Excel opens a .csv by double-click into columns where the list separator is a comma (as in
// Chinese locales), and reads it as UTF-8 only after a byte-order mark; Notepad wants CRLF.
constexpr char kSeparator = ',';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

void appendLine(std::string& out, std::span<const std::string_view> cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += kSeparator;
        appendDelimitedField(out, cells[i], kSeparator);
    }
    out += kLineEnd;
}

}  // namespace

std::string writeRecordingText(std::span<const RecordedEvent> events) {
    std::string out(kByteOrderMark);
    out.reserve(256 + events.size() * 64);  // a typical line is 40 to 60 bytes
    const std::string version = std::to_string(kRecordingTextVersion);
    appendLine(out, std::array{kRecordingTextFormatName, std::string_view(version)});
    appendLine(out, kRecordingTextHeader);
    for (const RecordedEvent& event : events) {
        appendEventLine(out, event, kSeparator);
        out += kLineEnd;
    }
    return out;
}

}  // namespace vorsk
