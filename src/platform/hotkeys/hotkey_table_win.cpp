#include "hotkeys/hotkey_table_win.h"
#include "storage/failure_log_win.h"

#include <algorithm>

namespace vorsk {

bool HotkeyTable::add(int id, Modifiers modifiers, unsigned virtualKey, HotkeyHandler handler) {
    if (id == 0) return false;
    // Whether an earlier registration of the id existed does not matter: it is gone either way.
    remove(id);
    if (!RegisterHotKey(window_, id, hotkeyFlagsOf(modifiers), virtualKey)) return false;
    try {
        entries_.push_back(Entry{id, std::move(handler)});
    } catch (...) {
        // No memory for the entry: a key without a handler would only swallow the press.
        logCurrentException("hotkeys");
        UnregisterHotKey(window_, id);
        return false;
    }
    return true;
}

bool HotkeyTable::remove(int id) {
    const auto it = std::ranges::find(entries_, id, &Entry::id);
    if (id == 0 || it == entries_.end()) return false;
    entries_.erase(it);
    return UnregisterHotKey(window_, id) != FALSE;
}

void HotkeyTable::clear() {
    for (const Entry& e : entries_) UnregisterHotKey(window_, e.id);
    entries_.clear();
}

bool HotkeyTable::handle(WPARAM id) const {
    const auto it = std::ranges::find_if(entries_, [id](const Entry& e) { return static_cast<WPARAM>(e.id) == id; });
    if (it == entries_.end()) return false;
    // The handler may change the table (a mode switch inside a modal loop): run a copy.
    const HotkeyHandler handler = it->handler;
    if (handler) handler();
    return true;
}

std::vector<int> HotkeyTable::ids() const {
    std::vector<int> out;
    for (const Entry& e : entries_) out.push_back(e.id);
    return out;
}

}  // namespace vorsk
