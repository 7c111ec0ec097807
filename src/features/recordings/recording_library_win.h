// The list of saved recordings on the record/replay page: filled from the recording index, and the
// deletion of the selected recording.
//
// The list view is created with LVS_OWNERDATA (toolkit/owner_data_list.h): a refresh hands it only
// the number of rows, and the parent passes its notifications to handleNotify. Rebuilding 10,000
// rows item by item takes the list view longer than a refresh may; this way a refresh costs reading
// the index.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "recordings/recording_files.h"
#include "toolkit/owner_data_list.h"

namespace vorsk {

class RecordingList {
public:
    // Replaces every row of `list` with one row per index row, in index order; no row stays selected.
    void fill(HWND list, std::span<const IndexRow> rows);

    // Rebuilds the list from the index in the run directory; an index that cannot be read gives an
    // empty list.
    void refresh(HWND list, const std::string& runDirectory);

    // Without a selection, nothing. Otherwise: removes the first index row carrying the selected
    // row's id, deletes the recording file named in the row, and refreshes the list. No question is
    // asked. When the index exists but cannot be changed (locked, unwritable), the file is kept, so
    // that the row still shown keeps its recording.
    void deleteSelected(HWND list, const std::string& runDirectory);

    // The answer to a notification from the list, when it is one this class answers: the texts of
    // a cell, and no incremental search by typing (the searched column, the id, is hidden).
    std::optional<LRESULT> handleNotify(const NMHDR& header) const { return rows_.handleNotify(header); }

private:
    std::vector<std::array<std::wstring, 5>> cells_;
    OwnerDataList rows_{[this](std::size_t row, int column) {
        return row < cells_.size() && static_cast<std::size_t>(column) < cells_[row].size() ? cells_[row][column]
                                                                                            : std::wstring();
    }};
};

}  // namespace vorsk
