#include "keys/key_capture_win.h"

#include <commctrl.h>
#include <imm.h>

#include <memory>

#include "common/wide.h"
#include "keys/key_capture.h"
#include "keys/key_names.h"
#include "storage/failure_log_win.h"

namespace vorsk {

namespace {

constexpr UINT_PTR kSubclassId = 0x4B455943;  // "KEYC"
constexpr const wchar_t* kHandlerProperty = L"VorskKeyPressHandler";

bool isDown(int virtualKey) { return GetKeyState(virtualKey) < 0; }

LRESULT CALLBACK keyCaptureProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                DWORD_PTR refData) {
    auto* handler = reinterpret_cast<KeyPressHandler*>(refData);
    switch (message) {
        // WM_SYSKEYDOWN comes for keys struck with Alt held and for F10. Not passing it on keeps
        // DefWindowProc from opening the window menu (or closing the window on Alt+F4).
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            const int key = foldKeypadKey(static_cast<int>(wParam));
            const Modifiers held = modifiersOf(key, isDown(VK_CONTROL), isDown(VK_SHIFT), isDown(VK_MENU));
            try {
                if (*handler) (*handler)(key, held);
            } catch (...) {
                // A failed update leaves the old text; the next press tries again.
                logCurrentException("key capture");
            }
            return 0;
        }
        // Releasing Alt or F10 alone would enter menu mode, and the menu key (or Shift+F10) would open
        // the box's context menu: either would take the next keys. The box offers nothing to a
        // context menu, so the mouse does not open it either.
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CONTEXTMENU:
        // Typed characters and editing commands never change the text.
        case WM_CHAR:
        case WM_SYSCHAR:
        case WM_DEADCHAR:
        case WM_SYSDEADCHAR:
        case WM_IME_CHAR:
        case WM_PASTE:
        case WM_CUT:
        case WM_CLEAR:
        case WM_UNDO:
        case EM_UNDO:
            return 0;
        // Tab, Enter and Esc are keys to capture too, also inside a dialog.
        case WM_GETDLGCODE:
            return DefSubclassProc(box, message, wParam, lParam) | DLGC_WANTALLKEYS | DLGC_WANTTAB;
        case WM_NCDESTROY:
            RemoveWindowSubclass(box, keyCaptureProc, id);
            RemovePropW(box, kHandlerProperty);
            delete handler;
            break;
        default:
            break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace

bool attachKeyCapture(HWND box, KeyPressHandler onKeyPress) {
    if (!IsWindow(box)) return false;
    // The handler lives in a window property as well as in the subclass data, so that attaching
    // again finds it (GetWindowSubclass is exported by ordinal only).
    if (auto* current = static_cast<KeyPressHandler*>(GetPropW(box, kHandlerProperty))) {
        *current = std::move(onKeyPress);
        return true;
    }
    auto handler = std::make_unique<KeyPressHandler>(std::move(onKeyPress));
    if (!SetPropW(box, kHandlerProperty, handler.get())) return false;
    if (!SetWindowSubclass(box, keyCaptureProc, kSubclassId, reinterpret_cast<DWORD_PTR>(handler.get()))) {
        RemovePropW(box, kHandlerProperty);
        return false;
    }
    handler.release();
    SendMessageW(box, EM_SETREADONLY, TRUE, 0);
    // With an input method on, letters arrive as VK_PROCESSKEY (229) instead of themselves.
    ImmAssociateContextEx(box, nullptr, 0);
    return true;
}

void captureKeyCombo(HWND box, int keyCode, Modifiers modifiers) {
    SetWindowTextW(box, widen(keyComboText(keyCode, modifiers)).c_str());
}

void captureKeyName(HWND box, int keyCode) { SetWindowTextW(box, widen(keyNameOf(keyCode)).c_str()); }

bool attachKeyComboCapture(HWND box) {
    return attachKeyCapture(box, [box](int keyCode, Modifiers modifiers) { captureKeyCombo(box, keyCode, modifiers); });
}

bool attachKeyNameCapture(HWND box) {
    return attachKeyCapture(box, [box](int keyCode, Modifiers) { captureKeyName(box, keyCode); });
}

}  // namespace vorsk
