// Saving a named recording: the recording file first, then its row in the index, so that a failure
// never leaves an index row without its file.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recordings/recorded_event.h"

namespace vorsk {

// A new index row's id: the saving moment, or one past the largest id already in the index when
// that is later, so that two saves within one second (or after the clock was set back) still get
// ids of their own.
std::int64_t nextIndexId(std::span<const IndexRow> rows, std::int64_t nowSeconds);

// "<seconds>秒", with a minus sign when the clock was set back during the recording.
std::string durationText(std::int64_t seconds);

// Whether two recording names name the same file (the file system's comparison).
using SameFileName = std::function<bool(std::string_view, std::string_view)>;
// ASCII letters compared ignoring case, everything else byte for byte.
bool sameNameIgnoringAsciiCase(std::string_view a, std::string_view b);

// Adds `row` to the index with the id of nextIndexId, and removes the earlier rows whose name is
// the same file as row.fileName (one row per file). The id written is returned in `writtenId`.
// False, leaving the index as it was, when it cannot be opened, the row cannot be added or the
// change cannot be saved.
bool addIndexRowReplacing(std::string_view indexFile, IndexRow row, std::int64_t nowSeconds,
                          const SameFileName& sameFile, std::int64_t* writtenId = nullptr);

enum class SaveOutcome {
    saved,
    fileFailed,   // the recording file could not be written; the index is untouched
    indexFailed,  // the file is written but the index row could not be added
};

struct SaveRequest {
    std::string recordingFile;  // config\<name>.EDB
    std::string indexFile;      // luzhi.edb
    IndexRow row;               // its id is chosen on save
    std::int64_t nowSeconds = 0;
};

SaveOutcome saveNamedRecording(const SaveRequest& request, std::span<const RecordedEvent> events,
                               const SameFileName& sameFile);

}  // namespace vorsk
