#include "recordings/recording_library_win.h"

#include <commctrl.h>

#include "common/run_paths.h"
#include "common/wide.h"
#include "recordings/recording_library.h"
#include "storage/failure_log_win.h"
#include "storage/file_store.h"
#include "toolkit/list_view.h"

namespace vorsk {

void RecordingList::fill(HWND list, std::span<const IndexRow> rows) {
    std::vector<std::array<std::wstring, 5>> cells;
    cells.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RecordingListCells texts = recordingListCells(rows[i], i + 1);
        auto& row = cells.emplace_back();
        for (std::size_t c = 0; c < texts.size(); ++c) row[c] = widen(texts[c]);
    }
    cells_ = std::move(cells);
    rows_.showRows(list, cells_.size());
}

void RecordingList::refresh(HWND list, const std::string& runDirectory) {
    std::vector<IndexRow> rows;
    // An index that cannot be read lists nothing.
    if (const Status read = readIndexRows(indexPath(runDirectory), rows); !read.ok())
        logFailure("recordings", "the recording index cannot be read: " + read.toString());
    fill(list, rows);
}

void RecordingList::deleteSelected(HWND list, const std::string& runDirectory) {
    const int row = selectedRow(list);
    if (row < 0 || static_cast<std::size_t>(row) >= cells_.size()) return;
    // The texts this list shows, read here rather than through the list view.
    const std::string idText = narrow(cells_[row][kRecordingListIdColumn]);
    const std::string name = narrow(cells_[row][kRecordingListNameColumn]);
    const Status removal = removeRecordWithId(indexPath(runDirectory), idText);
    // A row whose index record is already gone still takes its file with it; an index that could
    // not be changed keeps the file, so that the row still listed keeps its recording.
    if (removal.ok() || removal.code() == StatusCode::notFound) {
        // A file held open by another program only stays on disk, unlisted; the log says so.
        if (const auto file = recordingFileInConfig(runDirectory, name)) {
            if (const Status removed = removeFile(*file); !removed.ok())
                logFailure("recordings", "a deleted recording's file stays: " + removed.toString());
        }
    }
    refresh(list, runDirectory);
}

}  // namespace vorsk
