// Which hotkeys some window holds system-wide: a key is held when another window cannot register it.
#pragma once

#include <windows.h>

#include "hotkeys/stop_keys.h"
#include "support/test_window.h"

namespace vorsk::test {

inline bool keyIsHeld(UINT vk, UINT modifiers = 0) {
    TestWindow probe;
    const bool free = RegisterHotKey(probe.hwnd(), 99, modifiers, vk) != 0;
    if (free) UnregisterHotKey(probe.hwnd(), 99);
    return !free;
}

// How many of the 15 combinations of Alt, Ctrl, Shift and Win with `vk` are held.
inline int heldModifierCombinations(UINT vk) {
    int held = 0;
    for (UINT modifiers = 1; modifiers <= (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN); ++modifiers)
        held += keyIsHeld(vk, modifiers);
    return held;
}

// The id of the main window's stop key with these modifiers in that mode.
inline int stopKeyId(HotkeyMode mode, unsigned modifiers) {
    for (const StopKey& key : stopKeysWanted(mode, true, true))
        if (key.modifiers == modifiers) return key.id;
    return 0;
}

}  // namespace vorsk::test
