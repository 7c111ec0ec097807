#include "toolkit/window_text.h"

#include "common/wide.h"

namespace vorsk {

std::string windowText(HWND window) {
    const int len = GetWindowTextLengthW(window);
    if (len <= 0) return {};
    std::wstring buf(static_cast<std::size_t>(len) + 1, L'\0');
    const int got = GetWindowTextW(window, buf.data(), len + 1);
    buf.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return narrow(buf);
}

void setWindowText(HWND window, std::string_view utf8) { SetWindowTextW(window, widen(utf8).c_str()); }

bool isChecked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

}  // namespace vorsk
