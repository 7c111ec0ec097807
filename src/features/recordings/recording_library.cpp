#include "recordings/recording_library.h"

#include "common/run_paths.h"
#include "storage/record_database.h"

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

}  // namespace vorsk
