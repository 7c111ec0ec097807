// Prints the window tree of a top-level window found by its exact title, for the end-to-end tests:
// one line per window, "class|id|visible|enabled|left|top|width|height|checked|text", screen
// coordinates; the first line is the top-level window's client area. Exit 1 when there is none.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t* w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w, -1, out.data(), n, nullptr, nullptr);
    return out;
}

void printWindow(HWND w, const RECT& r) {
    wchar_t cls[128] = {};
    GetClassNameW(w, cls, 128);
    wchar_t text[512] = {};
    // WM_GETTEXT itself: GetWindowText of another process's window gives only its caption, not an
    // edit control's text.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(w, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &ignored);
    const LRESULT checked = SendMessageW(w, BM_GETCHECK, 0, 0);
    std::printf("%s|%d|%d|%d|%ld|%ld|%ld|%ld|%d|%s\n", utf8(cls).c_str(), GetDlgCtrlID(w), IsWindowVisible(w) ? 1 : 0,
                IsWindowEnabled(w) ? 1 : 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                static_cast<int>(checked), utf8(text).c_str());
}

BOOL CALLBACK eachChild(HWND w, LPARAM) {
    RECT r{};
    GetWindowRect(w, &r);
    printWindow(w, r);
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const HWND top = FindWindowW(nullptr, argv[1]);
    if (!top) return 1;
    RECT client{};
    GetClientRect(top, &client);
    MapWindowPoints(top, nullptr, reinterpret_cast<POINT*>(&client), 2);
    printWindow(top, client);
    EnumChildWindows(top, &eachChild, 0);
    return 0;
}
