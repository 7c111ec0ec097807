// System-wide hotkeys of one window, each bound to a handler. The window's own procedure hands
// every WM_HOTKEY to handle(); an id the table does not know is left to the procedure. Whatever
// the table registered it unregisters when it goes.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "keys/modifiers.h"

namespace vorsk {

using HotkeyHandler = std::function<void()>;

class HotkeyTable {
public:
    explicit HotkeyTable(HWND window = nullptr) : window_(window) {}
    ~HotkeyTable() { clear(); }
    HotkeyTable(const HotkeyTable&) = delete;
    HotkeyTable& operator=(const HotkeyTable&) = delete;

    // The window the hotkeys are registered on; set before the first add.
    void setWindow(HWND window) { window_ = window; }

    // True when the system registered the key (id 0 is refused). An earlier entry of the same id
    // is removed first, so at most one entry per id exists; a key another program holds leaves
    // no entry.
    bool add(int id, Modifiers modifiers, unsigned virtualKey, HotkeyHandler handler);
    // UnregisterHotKey's result when the id was in the table, else false.
    bool remove(int id);
    void clear();
    // Runs the handler of a WM_HOTKEY's id: true when the id was in the table.
    bool handle(WPARAM id) const;
    // The ids in registration order.
    std::vector<int> ids() const;

private:
    struct Entry {
        int id = 0;
        HotkeyHandler handler;
    };
    HWND window_;
    std::vector<Entry> entries_;
};

}  // namespace vorsk
