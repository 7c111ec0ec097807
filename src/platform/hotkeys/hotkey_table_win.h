// System-wide hotkeys bound to handlers on one window.
//
// The table of a window lives in its property "HOTKEYLIST". While it exists the window's procedure
// is replaced by hotkeyWindowProc, which runs the bound handler for a WM_HOTKEY of a known id and
// passes every other message to the procedure it replaced.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace vorsk {

using HotkeyHandler = std::function<void()>;

struct HotkeyEntry {
    HWND window = nullptr;  // the window given at registration (kept, never compared)
    int id = 0;             // never 0
    HotkeyHandler handler;
};

struct HotkeyTable {
    WNDPROC previousWindowProc = nullptr;  // set at the first registration of the table's lifetime
    std::vector<HotkeyEntry> entries;      // registration order
};

// 1 when the system registered the hotkey, else 0 (id 0 is refused). An entry of the same id is
// replaced, so at most one entry per id exists.
int registerHotkey(HWND window, UINT modifiers, UINT virtualKey, HotkeyHandler handler, int id);
// UnregisterHotKey's result when the id was in the table, else 0.
BOOL unregisterHotkey(HWND window, int id);
// Unregisters every hotkey of the table, puts the window procedure back and removes the table.
void unregisterAllHotkeys(HWND window);
// The table of a window, or null.
HotkeyTable* hotkeyTableOf(HWND window);

LRESULT CALLBACK hotkeyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace vorsk
