// The rules behind the list of saved recordings: what each row shows, how a deletion finds its index
// row, and which recording files a deletion may touch.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "recordings/recorded_event.h"

namespace vorsk {

// Columns of the list: the index id (hidden), the position from 1, name, duration, creation time.
inline constexpr int kRecordingListIdColumn = 0;
inline constexpr int kRecordingListNameColumn = 2;
using RecordingListCells = std::array<std::string, 5>;

// The cells of the row at `position` (counting from 1) for one index row.
RecordingListCells recordingListCells(const IndexRow& row, std::size_t position);

enum class IndexRowRemoval {
    removed,   // the first row whose id text matched is gone from the file
    noMatch,   // no row carries that id, or there is no index: nothing changed
    failed,    // the index could not be opened (locked, damaged, unreadable) or the change could
               // not be saved: unchanged
};

// Deletes and purges the first record of the index whose "id", written in decimal, equals `idText`.
IndexRowRemoval removeIndexRow(std::string_view indexPath, std::string_view idText);

// The recording file of `name` (run directory, "\config\", name, ".EDB"), or nothing when the name
// would lead out of the config directory: a ':' (drive or stream) or a folder part that Windows
// reads as the current or parent folder or as empty ("..", ".", " ", "...", a leading '\').
// Such names never come from a save; they can only come from a damaged or hand-edited index.
std::optional<std::string> recordingFileInConfig(std::string_view runDirectory, std::string_view name);

}  // namespace vorsk
