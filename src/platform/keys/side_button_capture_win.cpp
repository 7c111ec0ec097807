#include "keys/side_button_capture_win.h"

#include <commctrl.h>

#include <memory>
#include <utility>

#include "storage/failure_log_win.h"

namespace vorsk {

namespace {

constexpr UINT_PTR kSubclassId = 0x58425443;  // "XBTC"

LRESULT CALLBACK sideButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                DWORD_PTR refData) {
    auto* handler = reinterpret_cast<SideButtonHandler*>(refData);
    switch (message) {
        // A second press soon after the first comes as a double click where the class asks for
        // them (edit controls do); it is a press all the same.
        case WM_XBUTTONDOWN:
        case WM_XBUTTONDBLCLK:
        case WM_NCXBUTTONDOWN:
        case WM_NCXBUTTONDBLCLK: {
            const WORD button = GET_XBUTTON_WPARAM(wParam);
            if (button == XBUTTON1 || button == XBUTTON2) {
                try {
                    if (*handler) (*handler)(button == XBUTTON1 ? VK_XBUTTON1 : VK_XBUTTON2);
                } catch (...) {
                    logCurrentException("side button capture");
                }
            }
            return TRUE;
        }
        // DefWindowProc turns the release into WM_APPCOMMAND, which climbs to the top-level
        // window and on to the shell: a browser behind the dialog would go back a page.
        case WM_XBUTTONUP:
        case WM_NCXBUTTONUP:
            return TRUE;
        case WM_NCDESTROY:
            RemoveWindowSubclass(window, sideButtonProc, id);
            delete handler;
            break;
        default:
            break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

bool attachSideButtonCapture(HWND window, SideButtonHandler onPress) {
    if (!IsWindow(window)) return false;
    auto handler = std::make_unique<SideButtonHandler>(std::move(onPress));
    if (!SetWindowSubclass(window, sideButtonProc, kSubclassId, reinterpret_cast<DWORD_PTR>(handler.get()))) {
        return false;
    }
    handler.release();
    return true;
}

}  // namespace vorsk
