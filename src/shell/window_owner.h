// The object behind a window: passed as the creation parameter, kept in GWLP_USERDATA, and every
// message handed to its handleMessage without letting a C++ exception into the system's code.
#pragma once

#include <windows.h>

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
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace vorsk
