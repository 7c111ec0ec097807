// The glue of a list view made with LVS_OWNERDATA: the list holds only a row count and asks its
// parent for the text of each cell it paints or is asked for (LVN_GETDISPINFOW). The parent hands
// the list's notifications to this adapter, which answers them from the owner's cell texts, so a
// list of any length is filled at once.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace vorsk {

class OwnerDataList {
public:
    // The text of one cell, asked only for a row below the row count; "" for a column it lacks.
    using CellText = std::function<std::wstring(std::size_t row, int column)>;

    explicit OwnerDataList(CellText cellText) : cellText_(std::move(cellText)) {}
    OwnerDataList(const OwnerDataList&) = delete;
    OwnerDataList& operator=(const OwnerDataList&) = delete;

    // Replaces every row of `list`: emptied first, so that no selection survives, then `rows`
    // rows whose texts the list asks for as it paints them.
    void showRows(HWND list, std::size_t rows);
    std::size_t rowCount() const { return rows_; }

    // The answer to a notification of the list, when it is one the adapter answers: a cell's text
    // (cut to the list's buffer), and no row found by typing (the search runs over column 0, which
    // these lists keep hidden).
    std::optional<LRESULT> handleNotify(const NMHDR& header) const;

private:
    CellText cellText_;
    std::size_t rows_ = 0;
};

}  // namespace vorsk
