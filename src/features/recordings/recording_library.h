// The rules behind the list of saved recordings: what each row shows, how a deletion finds its index
// row, and which recording files a deletion may touch.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "recordings/recording_files.h"

namespace vorsk {

// Columns of the list: the index id (hidden), the position from 1, name, duration, creation time.
inline constexpr int kRecordingListIdColumn = 0;
inline constexpr int kRecordingListNameColumn = 2;
using RecordingListCells = std::array<std::string, 5>;

// The cells of the row at `position` (counting from 1) for one index row.
RecordingListCells recordingListCells(const IndexRow& row, std::size_t position);

// The recording file of `name` (run directory, "\config\", name, ".EDB"), or nothing when the name
// holds a folder separator or a ':' (drive or stream), so that only files directly in the config
// directory are played, edited or deleted. Such names never come from a save; they can only come
// from a damaged or hand-edited index.
std::optional<std::string> recordingFileInConfig(std::string_view runDirectory, std::string_view name);

// Whether the index of the run directory lists a recording named exactly `name`, as the list shows
// it; an index that cannot be read lists nothing.
bool isRecordingListed(std::string_view runDirectory, std::string_view name);

}  // namespace vorsk
