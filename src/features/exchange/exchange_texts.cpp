#include "exchange/exchange_texts.h"

#include <cstdint>

#include "common/text_codec.h"
#include "exchange/recording_text.h"
#include "recordings/recording_save.h"
#include "storage/record_format.h"

namespace vorsk {

namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The first bytes of a UTF-16 text as UTF-8 (the format's name is within the first 64 units).
std::string utf16Head(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size() && units.size() < 64; i += 2) {
        const auto hi = static_cast<unsigned char>(bytes[i + (bigEndian ? 0 : 1)]);
        const auto lo = static_cast<unsigned char>(bytes[i + (bigEndian ? 1 : 0)]);
        units.push_back(static_cast<char16_t>(hi << 8 | lo));
    }
    return utf16ToUtf8(units);
}

// Spaces and a quote may stand before the first field (the reader drops them).
std::string_view firstFieldStart(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '"')) text.remove_prefix(1);
    return text;
}

}  // namespace

RecordingFileKind detectRecordingFileKind(std::string_view bytes) {
    if (startsWith(bytes, record_format::kMagic)) return RecordingFileKind::database;
    std::string head;
    if (startsWith(bytes, "\xEF\xBB\xBF")) head = bytes.substr(3, 64);
    else if (startsWith(bytes, "\xFF\xFE")) head = utf16Head(bytes.substr(2), false);
    else if (startsWith(bytes, "\xFE\xFF")) head = utf16Head(bytes.substr(2), true);
    else head = bytes.substr(0, 64);
    if (startsWith(firstFieldStart(head), kRecordingTextFormatName)) return RecordingFileKind::text;
    // Excel's "CSV (逗号分隔)" writes GBK without a mark.
    const std::string gbkName = utf8ToGbk(kRecordingTextFormatName).value_or(std::string{});
    if (!gbkName.empty() && startsWith(firstFieldStart(bytes.substr(0, 64)), gbkName)) return RecordingFileKind::text;
    return RecordingFileKind::foreign;
}

std::string_view fileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string recordingNameFromFileName(std::string_view path) {
    const std::string_view name = fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string(name);
    return std::string(name.substr(0, dot));
}

std::string waitDurationText(std::span<const RecordedEvent> events) {
    std::int64_t totalMs = 0;  // 2^31 ms per event at most: no overflow below 2^32 events
    for (const RecordedEvent& e : events) totalMs += e.waitMs;
    return durationText(totalMs / 1000);  // integer division cuts toward zero
}

}  // namespace vorsk
