/*
 * Answers the notifications of an owner-data list view from a cell-text callback limited to rows_.
 */
#include "toolkit/owner_data_list.h"

#include <algorithm>

namespace vorsk {

void OwnerDataList::showRows(HWND list, std::size_t rows) {
    // Deleting every item first drops the old selection and focus before the new count is set.
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    rows_ = rows;
    SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows), 0);
    InvalidateRect(list, nullptr, TRUE);
}

std::optional<LRESULT> OwnerDataList::handleNotify(const NMHDR& header) const {
    // -1 tells the list that no item matches its typed search.
    if (header.code == LVN_ODFINDITEMW) return -1;
    if (header.code != LVN_GETDISPINFOW) return std::nullopt;
    // The list view passes a structure of its own that it expects the parent to fill.
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item;
    if (!(item.mask & LVIF_TEXT) || item.pszText == nullptr || item.cchTextMax <= 0) return 0;
    const bool inRange = item.iItem >= 0 && static_cast<std::size_t>(item.iItem) < rows_ && item.iSubItem >= 0;
    const std::wstring text = inRange ? cellText_(static_cast<std::size_t>(item.iItem), item.iSubItem) : std::wstring();
    // Example: cchTextMax 4 and text "hello" give n=3, so the buffer holds "hel" and a terminator.
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax) - 1);
    std::copy_n(text.data(), n, item.pszText);
    item.pszText[n] = L'\0';
    return 0;
}

}  // namespace vorsk
