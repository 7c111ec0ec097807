#include "recordings/recording_library.h"

#include "common/run_paths.h"
#include "recordings/record_database.h"

namespace vorsk {

RecordingListCells recordingListCells(const IndexRow& row, std::size_t position) {
    return {std::to_string(row.id), std::to_string(position), row.fileName, row.duration, row.createdAt};
}

IndexRowRemoval removeIndexRow(std::string_view indexPath, std::string_view idText) {
    RecordDatabase db;
    if (!db.open(indexPath))
        return db.openError() == OpenError::notFound ? IndexRowRemoval::noMatch : IndexRowRemoval::failed;
    bool matched = false;
    bool changed = false;
    while (!db.isAfterLast()) {
        if (std::to_string(db.readInteger(field::id)) == idText) {
            matched = true;
            changed = db.deleteRecord() && db.purgeDeleted();
            break;
        }
        db.skip();
    }
    const bool saved = db.close();
    if (!matched) return IndexRowRemoval::noMatch;
    return changed && saved ? IndexRowRemoval::removed : IndexRowRemoval::failed;
}

namespace {

// Windows drops trailing dots and blanks from a path component: what is left of a folder part
// must be a real name.
bool isRealFolderName(std::string_view part) {
    const auto end = part.find_last_not_of(". ");
    return end != std::string_view::npos;
}

}  // namespace

std::optional<std::string> recordingFileInConfig(std::string_view runDirectory, std::string_view name) {
    if (name.find(':') != std::string_view::npos) return std::nullopt;
    std::size_t start = 0;
    for (;;) {
        const auto sep = name.find_first_of("\\/", start);
        if (sep == std::string_view::npos) break;  // the last part gets ".EDB": always a file name
        if (!isRealFolderName(name.substr(start, sep - start))) return std::nullopt;
        start = sep + 1;
    }
    return recordingPath(runDirectory, name);
}

}  // namespace vorsk
