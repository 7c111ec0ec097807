// The list of saved recordings on the record/replay page: filled from the recording index, and the
// deletion of the selected recording.
#pragma once

#include <windows.h>

#include <span>
#include <string>

#include "recordings/recorded_event.h"

namespace vorsk {

// Replaces every row of the report list `list` with one row per index row, in index order.
void fillRecordingList(HWND list, std::span<const IndexRow> rows);

// Rebuilds the list from the index in the run directory; an index that cannot be read gives an
// empty list.
void refreshRecordingList(HWND list, const std::string& runDirectory);

// Without a selection, nothing. Otherwise: removes the first index row carrying the selected row's
// id, deletes the recording file named in the row, and refreshes the list. No question is asked.
// When the index exists but cannot be changed (locked, unwritable), the file is kept, so that the
// row still shown keeps its recording.
void deleteSelectedRecording(HWND list, const std::string& runDirectory);

}  // namespace vorsk
