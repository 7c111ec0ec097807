/*
 * Turns the bytes of a recording's text form into events. read decodes the bytes to UTF-8, then
 * readLines walks them with Lines: it takes the separator from the first line, checks that line as
 * the format line and the second as the header, and turns each later non-blank line into one event
 * through eventFromCells. The first fault stops the reading as a badText status naming its line.
 * When the decoding stopped early, the lines before the bad bytes are still read, so an earlier
 * fault is the one reported; readRecordingText leaves the list empty on any failure.
 */
#include <algorithm>
#include <new>
#include <vector>

#include "exchange/delimited_line.h"
#include "exchange/recording_text.h"
#include "exchange/recording_text_columns.h"
#include "exchange/text_decoding.h"

namespace vorsk {

namespace {

// Commas as written; tabs as Excel's "Unicode 文本" and "文本文件(制表符分隔)" save; semicolons
// as Excel saves CSV where the list separator is one.
constexpr std::string_view kSeparators = ",\t;";

Status refused(std::size_t line, std::string_view reason) { return Status(StatusCode::badText, {}, reason, line); }

// Whole mebibytes are shown in MB, anything else in bytes: 1048576 gives 1 MB, 1000 stays 1000
// bytes.
std::string sizeText(std::size_t bytes) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MB" : std::to_string(bytes) + " 字节";
}

// The lines of a UTF-8 text, ended by LF or CRLF; the empty piece after a final line end is none.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}

    bool next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        // find gives npos for a last line with no line feed; min clamps it to the text's end.
        const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
        line = text_.substr(pos_, end - pos_);
        // A CRLF ending is stripped here; a CR anywhere else is left in the line for readLines to
        // refuse.
        if (line.ends_with('\r')) line.remove_suffix(1);
        // After the last line pos_ passes the size, so "a\n" yields one line and no empty second
        // one.
        pos_ = end + 1;
        ++number_;
        return true;
    }
    std::size_t number() const { return number_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t number_ = 0;
};

std::size_t lineEndCount(std::string_view text) {
    std::size_t count = 0;
    // Counts every line feed, an upper bound on the event lines, used only to reserve room.
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) ++count;
    return count;
}

// The fault of a line's fields beyond `expected`: the first of them that holds something.
std::string extraColumn(const std::vector<std::string_view>& fields, std::size_t expected, std::string_view prefix) {
    // Trailing empty cells are accepted, as a spreadsheet pads short rows; only a filled extra
    // cell is a fault, named by its 1-based column.
    for (std::size_t i = expected; i < fields.size(); ++i)
        if (!fields[i].empty()) return std::string(prefix) + "第 " + std::to_string(i + 1) + " 列多余";
    return {};
}

std::string syntaxFault(const SplitResult& split) {
    const std::string column = "第 " + std::to_string(split.field) + " 列";
    return split.syntax == LineSyntax::unclosedQuote ? column + "的引号没有配对" : column + "的右引号后面还有字符";
}

bool isBlank(std::string_view line, char separator) {
    return std::all_of(line.begin(), line.end(), [separator](char c) { return c == ' ' || c == separator; });
}

std::string formatLineFault(const std::vector<std::string_view>& fields) {
    if (fields[0] != kRecordingTextFormatName) return "不是 " + std::string(kRecordingTextFormatName);
    if (fields.size() < 2 || fields[1].empty()) return "缺少版本号";
    const std::string_view version = fields[1];
    // At most nine digits keeps stoi within int: 999999999 is below 2^31.
    const bool digits = version.size() <= 9 && std::all_of(version.begin(), version.end(), [](char c) {
                            return c >= '0' && c <= '9';
                        });
    if (!digits) return "版本号不是整数";
    if (std::stoi(std::string(version)) != kRecordingTextVersion) {
        return "版本 " + std::string(version) + " 不受支持（本程序读版本 " + std::to_string(kRecordingTextVersion) + "）";
    }
    return extraColumn(fields, 2, "");
}

std::string headerFault(const std::vector<std::string_view>& fields) {
    for (std::size_t i = 0; i < kRecordingTextColumns; ++i) {
        // A missing column is reported as the first absent one, with the text expected there.
        if (i >= fields.size() || fields[i] != kRecordingTextHeader[i]) {
            return "表头第 " + std::to_string(i + 1) + " 列应为“" + std::string(kRecordingTextHeader[i]) + "”";
        }
    }
    return extraColumn(fields, kRecordingTextColumns, "表头");
}

std::string eventLineFault(const std::vector<std::string_view>& fields, RecordedEvent& event) {
    if (fields.size() < kRecordingTextColumns) {
        return "只有 " + std::to_string(fields.size()) + " 列，应为 " + std::to_string(kRecordingTextColumns) + " 列";
    }
    std::string fault = extraColumn(fields, kRecordingTextColumns, "");
    if (!fault.empty()) return fault;
    return eventFromCells(std::span(fields).first(kRecordingTextColumns), event);
}

// Reads the lines of `text` into `events`; `cut` when the text ends before a line the decoding
// refused, so that a missing header is no fault of its own.
Status readLines(std::string_view text, const RecordingTextLimits& limits, bool cut, EventList& events) {
    // Capped at maxEvents so a file of many empty lines cannot reserve beyond the limit.
    events.reserve(std::min(lineEndCount(text), limits.maxEvents));
    Lines lines(text);
    std::vector<std::string_view> fields;
    std::string scratch;
    char separator = ',';
    std::string_view line;
    while (lines.next(line)) {
        const std::size_t number = lines.number();
        // The length check comes before any splitting, so an overlong line costs no parsing.
        if (line.size() > limits.maxLineBytes) return refused(number, "这一行超过 " + sizeText(limits.maxLineBytes));
        if (line.find('\r') != std::string_view::npos) return refused(number, "含有单独的回车符（CR）");
        if (number == 1) {
            // The first of comma, tab or semicolon in the format line decides the separator for
            // the whole file; a line with none keeps the comma.
            const std::size_t at = line.find_first_of(kSeparators);
            if (at != std::string_view::npos) separator = line[at];
        } else if (number > 2 && isBlank(line, separator)) {
            continue;
        }
        const SplitResult split = splitDelimitedLine(line, separator, fields, scratch);
        if (split.syntax != LineSyntax::ok) return refused(number, syntaxFault(split));
        if (number == 1) {
            std::string fault = formatLineFault(fields);
            if (!fault.empty()) return refused(number, fault);
            continue;
        }
        if (number == 2) {
            std::string fault = headerFault(fields);
            if (!fault.empty()) return refused(number, fault);
            continue;
        }
        RecordedEvent event;
        std::string fault = eventLineFault(fields, event);
        if (!fault.empty()) return refused(number, fault);
        // The limit is checked after the line parsed, so a faulty line reports its own reason
        // first.
        if (events.size() == limits.maxEvents) {
            return refused(number, "事件超过 " + std::to_string(limits.maxEvents) + " 个");
        }
        // Ids run from 1 in file order; skipped blank lines take no id.
        event.id = static_cast<std::int64_t>(events.size()) + 1;
        events.push_back(event);
    }
    if (lines.number() < 2 && !cut) return refused(lines.number() + 1, "缺少表头");
    return {};
}

Status read(std::string_view bytes, const RecordingTextLimits& limits, EventList& events) {
    // The size limit applies to the raw bytes, before decoding can copy them.
    if (bytes.size() > limits.maxBytes) return refused(0, "文件超过 " + sizeText(limits.maxBytes));
    std::string storage;
    const DecodedText decoded = decodeTextFile(bytes, storage);
    // For example a file of nothing but a byte-order mark. A decoding fault with no text before it
    // goes on to readLines, which then returns ok and leaves decoded.status to be reported.
    if (decoded.ok() && decoded.utf8.empty()) return refused(0, "文件是空的");
    Status lines = readLines(decoded.utf8, limits, !decoded.ok(), events);
    // Bytes that are not text are a fault of their line; a fault in the lines before it comes first.
    if (lines.ok() && !decoded.ok()) return decoded.status;
    return lines;
}

}  // namespace

Status readRecordingText(std::string_view bytes, EventList& events, const RecordingTextLimits& limits) {
    events.clear();
    Status status;
    try {
        status = read(bytes, limits, events);
    } catch (const std::bad_alloc&) {
        status = refused(0, "内存不足");
    }
    if (!status.ok()) EventList().swap(events);  // none, and the room the refused text took given back
    return status;
}

}  // namespace vorsk
