#include "recordings/recording_library.h"

#include <algorithm>
#include <vector>

#include "common/run_paths.h"

namespace vorsk {

RecordingListCells recordingListCells(const IndexRow& row, std::size_t position) {
    return {std::to_string(row.id), std::to_string(position), row.fileName, row.duration, row.createdAt};
}

std::optional<std::string> recordingFileInConfig(std::string_view runDirectory, std::string_view name) {
    // Without a separator the name is one path component, and ".EDB" after it makes even ".." or
    // " " a file name.
    if (name.find_first_of("\\/:") != std::string_view::npos) return std::nullopt;
    return recordingPath(runDirectory, name);
}

bool isRecordingListed(std::string_view runDirectory, std::string_view name) {
    std::vector<IndexRow> rows;
    (void)readIndexRows(indexPath(runDirectory), rows);  // an index that cannot be read has no rows
    return std::ranges::any_of(rows, [name](const IndexRow& row) { return row.fileName == name; });
}

}  // namespace vorsk
