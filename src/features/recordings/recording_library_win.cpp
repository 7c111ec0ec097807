#include "recordings/recording_library_win.h"

#include <commctrl.h>

#include <algorithm>

#include "common/run_paths.h"
#include "common/wide.h"
#include "recordings/recording_library.h"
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
    // Emptied first, so that no selection survives into the new rows.
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    cells_ = std::move(cells);
    SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(cells_.size()), 0);
    InvalidateRect(list, nullptr, TRUE);
}

void RecordingList::refresh(HWND list, const std::string& runDirectory) {
    std::vector<IndexRow> rows;
    (void)readIndexRows(indexPath(runDirectory), rows);  // an index that cannot be read lists nothing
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
        // Deletion fails silently: a file already gone or held open by another program only
        // stays on disk, unlisted.
        if (const auto file = recordingFileInConfig(runDirectory, name)) (void)removeFile(*file);
    }
    refresh(list, runDirectory);
}

std::optional<LRESULT> RecordingList::handleNotify(const NMHDR& header) const {
    if (header.code == LVN_ODFINDITEMW) return -1;
    if (header.code != LVN_GETDISPINFOW) return std::nullopt;
    // The list view passes a structure of its own that it expects the parent to fill.
    auto& item = reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item;
    if (!(item.mask & LVIF_TEXT) || item.pszText == nullptr || item.cchTextMax <= 0) return 0;
    const auto row = static_cast<std::size_t>(item.iItem);
    const auto column = static_cast<std::size_t>(item.iSubItem);
    const std::wstring* text = nullptr;
    if (item.iItem >= 0 && row < cells_.size() && item.iSubItem >= 0 && column < cells_[row].size())
        text = &cells_[row][column];
    const std::size_t n = text ? std::min(text->size(), static_cast<std::size_t>(item.cchTextMax) - 1) : 0;
    if (n) std::copy_n(text->data(), n, item.pszText);
    item.pszText[n] = L'\0';
    return 0;
}

}  // namespace vorsk
