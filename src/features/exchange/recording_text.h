// The text form of a recording, for sharing it and for editing it in Notepad or Excel: a CSV file
// in UTF-8 with a byte-order mark (docs/RECORDING_TEXT_FORMAT.md).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "recordings/recorded_event.h"
#include "recordings/recording_files.h"
#include "storage/record_format.h"
#include "storage/status.h"

namespace vorsk {

// The first line: the format's name and version.
inline constexpr std::string_view kRecordingTextFormatName = "Vorsk 录制文件";
inline constexpr int kRecordingTextVersion = 1;

struct RecordingTextLimits {
    std::size_t maxBytes = record_format::kMaxFileBytes;  // the whole file, as it is stored
    std::size_t maxEvents = kMaxRecordingEvents;         // more could not be saved after the import
    std::size_t maxLineBytes = 4096;             // one line in UTF-8, without its line end
};

// The file's bytes: a byte-order mark, CRLF line ends, the format line, the header and one line
// per event in order. Every event is written, also one isExchangeableEvent refuses (whose line the
// reader then refuses).
std::string writeRecordingText(std::span<const RecordedEvent> events);

// Reads a text in any encoding decodeTextFile knows, separated by commas, tabs or semicolons (as
// the first line shows), into `events` in file order with ids 1 to n. Either every event or none:
// the first fault refuses the whole text with badText, its 1-based line (0 for a fault of the
// whole file) and a short Chinese reason as the detail. Linear in the input; never throws.
Status readRecordingText(std::string_view bytes, EventList& events, const RecordingTextLimits& limits = {});

}  // namespace vorsk
