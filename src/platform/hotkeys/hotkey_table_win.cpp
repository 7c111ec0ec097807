#include "hotkeys/hotkey_table_win.h"

#include <algorithm>
#include <memory>

namespace vorsk {

namespace {

constexpr wchar_t kProperty[] = L"HOTKEYLIST";

void removeTable(HWND window, HotkeyTable* table) {
    if (table->previousWindowProc != nullptr) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(table->previousWindowProc));
    }
    RemovePropW(window, kProperty);
    delete table;
}

}  // namespace

HotkeyTable* hotkeyTableOf(HWND window) { return static_cast<HotkeyTable*>(GetPropW(window, kProperty)); }

int registerHotkey(HWND window, UINT modifiers, UINT virtualKey, HotkeyHandler handler, int id) {
    if (id == 0) return 0;
    // Whether an earlier registration of the id existed does not matter: it is gone either way.
    (void)unregisterHotkey(window, id);
    if (!RegisterHotKey(window, id, modifiers, virtualKey)) return 0;

    HotkeyTable* table = hotkeyTableOf(window);
    const bool made = table == nullptr;
    if (made) {
        table = new (std::nothrow) HotkeyTable;
        if (table == nullptr) return 1;  // registered with the system, without a handler
    }
    if (!SetPropW(window, kProperty, table) && made) {
        // A table the window cannot hold is one that could not be made.
        delete table;
        return 1;
    }
    // When subclassing fails previousWindowProc stays empty and the next registration tries again.
    if (table->previousWindowProc == nullptr) {
        table->previousWindowProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&hotkeyWindowProc)));
    }
    try {
        table->entries.push_back(HotkeyEntry{window, id, std::move(handler)});
    } catch (...) {
        // No memory for the entry: the table keeps what it had; the hotkey has no handler.
    }
    return 1;
}

BOOL unregisterHotkey(HWND window, int id) {
    HotkeyTable* table = hotkeyTableOf(window);
    if (id == 0 || table == nullptr) return 0;
    const auto it = std::find_if(table->entries.begin(), table->entries.end(),
                                 [id](const HotkeyEntry& e) { return e.id == id; });
    if (it == table->entries.end()) return 0;
    const BOOL result = UnregisterHotKey(window, id);
    if (table->entries.size() == 1) {
        removeTable(window, table);
    } else {
        table->entries.erase(it);
    }
    return result;
}

void unregisterAllHotkeys(HWND window) {
    HotkeyTable* table = hotkeyTableOf(window);
    if (table == nullptr) return;
    for (const HotkeyEntry& e : table->entries) UnregisterHotKey(window, e.id);
    removeTable(window, table);
}

LRESULT CALLBACK hotkeyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const HotkeyTable* table = hotkeyTableOf(window);
    if (table == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_HOTKEY) {
        for (const HotkeyEntry& e : table->entries) {
            if (static_cast<WPARAM>(static_cast<UINT>(e.id)) == wParam && e.handler) {
                // The handler may change or remove the table (a mode switch inside a modal loop):
                // run a copy and touch the table no more.
                const HotkeyHandler handler = e.handler;
                try {
                    handler();
                } catch (...) {
                    // A C++ exception must not cross the window procedure.
                }
                return 0;
            }
        }
    }
    return CallWindowProcW(table->previousWindowProc, window, message, wParam, lParam);
}

}  // namespace vorsk
