#include "recordings/recording_library_win.h"

#include <commctrl.h>

#include "common/run_paths.h"
#include "common/wide.h"
#include "recordings/recording_library.h"
#include "shell/list_view.h"

namespace vorsk {

namespace {

void setCell(HWND list, int row, int column, const std::string& utf8) {
    std::wstring text = widen(utf8);
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text.data();
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

void fillRecordingList(HWND list, std::span<const IndexRow> rows) {
    // No painting while thousands of rows go in; the list is repainted once at the end.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows.size()), 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RecordingListCells cells = recordingListCells(rows[i], i + 1);
        std::wstring first = widen(cells[0]);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = first.data();
        const auto row = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        if (row < 0) break;  // out of memory: the list shows what fitted
        for (int column = 1; column < static_cast<int>(cells.size()); ++column) setCell(list, row, column, cells[column]);
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void refreshRecordingList(HWND list, const std::string& runDirectory) {
    const std::vector<IndexRow> rows = readIndexRows(indexPath(runDirectory));
    fillRecordingList(list, rows);
}

void deleteSelectedRecording(HWND list, const std::string& runDirectory) {
    const int row = selectedRow(list);
    if (row < 0) return;
    const std::string idText = cellText(list, row, kRecordingListIdColumn);
    const std::string name = cellText(list, row, kRecordingListNameColumn);
    const IndexRowRemoval removal = removeIndexRow(indexPath(runDirectory), idText);
    // A row whose index record is already gone still takes its file with it; an index that could
    // not be changed keeps the file, so that the row still listed keeps its recording.
    if (removal != IndexRowRemoval::failed) {
        if (const auto file = recordingFileInConfig(runDirectory, name)) DeleteFileW(widen(*file).c_str());
    }
    refreshRecordingList(list, runDirectory);
}

}  // namespace vorsk
