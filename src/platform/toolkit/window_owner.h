// The object behind a window: passed as the creation parameter, kept in GWLP_USERDATA, and every
// message handed to its handleMessage without letting a C++ exception into the system's code.
#pragma once

#include <windows.h>

#include "storage/failure_log_win.h"

namespace vorsk {

// `Owner` provides `void attachWindow(HWND)` and `LRESULT handleMessage(UINT, WPARAM, LPARAM)`.
template <class Owner>
LRESULT CALLBACK ownedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        owner->attachWindow(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (owner == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    try {
        return owner->handleMessage(message, wParam, lParam);
    } catch (...) {
        logCurrentException("window procedure");
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Registers a window class of this module served by ownedWindowProc<Owner>: the program's icon, the
// arrow cursor, the dialog face colour. Registering it again is not a failure.
template <class Owner>
bool registerOwnedWindowClass(const wchar_t* className) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &ownedWindowProc<Owner>;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    wc.hIconSm = wc.hIcon;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = className;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace vorsk
