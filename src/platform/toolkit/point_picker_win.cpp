/*
 * Lets the user pick a screen point with a nearly invisible topmost window over the whole virtual
 * screen. pickScreenPoint creates the window with a PickState on its own stack and runs a nested
 * message loop until the window procedure marks the state done. The pointer reaches pickerProc
 * through the creation parameter and GWLP_USERDATA. A click stores the point; Esc, deactivation or
 * close end the loop without one.
 */
#include "toolkit/point_picker_win.h"

#include <windowsx.h>

#include "common/handles_win.h"
#include "common/on_scope_exit.h"
#include "storage/failure_log_win.h"

namespace vorsk {

namespace {

// The state lives on pickScreenPoint's stack, so it is valid only while that call's loop runs.
struct PickState {
    bool done = false;
    std::optional<POINT> point;
};

LRESULT CALLBACK pickerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before WM_NCCREATE find no state yet, which is why each handler checks
    // for null.
    auto* state = reinterpret_cast<PickState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_NCCREATE:
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
            return TRUE;
        case WM_LBUTTONDOWN:
            if (state) {
                POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                // The window's client area starts at the virtual screen's origin, so the click is
                // converted to screen coordinates, which may be negative.
                ClientToScreen(window, &at);
                state->point = at;
                state->done = true;
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE && state) state->done = true;
            return 0;
        case WM_ACTIVATE:
            // Another window taken to the front (Alt+Tab) ends the choice as Esc does.
            if (LOWORD(wParam) == WA_INACTIVE && state) state->done = true;
            return 0;
        case WM_CLOSE:
            if (state) state->done = true;
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool registerPickerClass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &pickerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    // The class's own cursor: shown over this window only, the system's cursors stay.
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_CROSS));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kPointPickerClass;
    // An already registered class counts as success, so later picks reuse it.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

std::optional<POINT> pickScreenPoint(HWND owner) {
    if (!registerPickerClass()) {
        logSystemFailure("point picker", "RegisterClassExW", GetLastError());
        return std::nullopt;
    }
    PickState state;
    // The virtual screen spans every monitor, and its origin is negative when a monitor lies left
    // of or above the main one.
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    // Layered with alpha 1: as good as invisible, yet it takes the clicks (a window of alpha 0
    // would let them through).
    const UniqueWindow picker(CreateWindowExW(WS_EX_TOPMOST | WS_EX_LAYERED | WS_EX_TOOLWINDOW, kPointPickerClass, L"", WS_POPUP,
                                              x, y, width, height, owner, nullptr, GetModuleHandleW(nullptr), &state));
    if (!picker) {
        logSystemFailure("point picker", "CreateWindowExW", GetLastError());
        return std::nullopt;
    }
    SetLayeredWindowAttributes(picker.get(), 0, 1, LWA_ALPHA);
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    // The owner is re-enabled only if it was enabled here, so an owner that was already disabled
    // stays disabled.
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    // Declared after picker, this guard is destroyed first, so the owner is enabled again before
    // the picker window is destroyed, on every return below.
    const OnScopeExit enableOwner([&] {
        if (ownerWasEnabled) EnableWindow(owner, TRUE);
    });
    ShowWindow(picker.get(), SW_SHOW);
    SetForegroundWindow(picker.get());
    SetFocus(picker.get());
    MSG msg;
    while (!state.done) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // WM_QUIT belongs to the loop outside: handed back for it.
            if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // This is empty unless a left click ended the loop.
    return state.point;
}

}  // namespace vorsk
