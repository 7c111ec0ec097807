// Which hotkeys some window holds system-wide: a key is held when another window cannot register it.
#pragma once

#include <windows.h>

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

}  // namespace vorsk::test
