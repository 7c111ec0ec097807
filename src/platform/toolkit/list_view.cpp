/*
 * Reads a list view through its messages and converts the wide text to UTF-8.
 */
#include "toolkit/list_view.h"

#include <commctrl.h>

#include <vector>

#include "common/wide.h"

namespace vorsk {

int selectedRow(HWND list) {
    // A start of -1 searches from the first item, so the result is the first selected row or -1.
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::string cellText(HWND list, int row, int column) {
    if (row < 0) return {};
    // LVM_GETITEMTEXT returns the characters copied; a full buffer may mean a cut text, so grow it.
    std::vector<wchar_t> buffer(256);
    for (;;) {
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        const auto copied = static_cast<size_t>(
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
        // For example, with 256 slots a copy of 255 characters fills the buffer and may be cut, so
        // the buffer grows to 1024.
        if (copied + 1 < buffer.size()) return narrow(std::wstring_view(buffer.data(), copied));
        // Growth stops at about a million characters, and the text is then returned as cut.
        if (buffer.size() >= (1u << 20)) return narrow(std::wstring_view(buffer.data(), copied));
        buffer.resize(buffer.size() * 4);
    }
}

}  // namespace vorsk
