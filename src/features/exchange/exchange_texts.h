// The small rules of moving a recording in and out of the program: what a file holds (told by its
// content, not its name), and the name and duration an imported recording is listed with. The
// texts that tell the user an export or import failed are in recordings/failure_texts.h.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "recordings/recorded_event.h"

namespace vorsk {

// The extension the text form is saved with (docs/RECORDING_TEXT_FORMAT.md).
inline constexpr std::string_view kRecordingTextExtension = ".csv";

enum class RecordingFileKind {
    text,      // the first line names the text form, in any encoding the text reader takes
    database,  // a record file (the magic of RECORD_FILE_FORMAT.md)
    foreign,   // neither
};

// Looks at the start of a file's bytes only; a text whose first line begins with the format's name
// is text, whatever follows (the reader then judges the rest).
RecordingFileKind detectRecordingFileKind(std::string_view bytes);

// The last component of a path ('\' or '/' separated).
std::string_view fileNameOf(std::string_view path);

// The recording name an imported file is saved under: its file name without the last extension
// ("a.b.csv" gives "a.b"; a name that is only an extension, ".csv", stays as it is).
std::string recordingNameFromFileName(std::string_view path);

// The sum of the waits in whole seconds, cut toward zero, as the list shows a duration ("12秒").
std::string waitDurationText(std::span<const RecordedEvent> events);

}  // namespace vorsk
