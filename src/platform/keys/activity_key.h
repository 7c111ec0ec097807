// A key that starts and stops an activity: a keyboard key with the modifiers held with it, or one
// of the mouse's side buttons (without modifiers), named by their virtual-key codes.
#pragma once

#include "keys/modifiers.h"

namespace vorsk {

// The mouse's side buttons as virtual-key codes (VK_XBUTTON1, VK_XBUTTON2).
inline constexpr int kVirtualKeySideBack = 5;     // "下侧键"
inline constexpr int kVirtualKeySideForward = 6;  // "上侧键"

constexpr bool isSideButton(int virtualKey) {
    return virtualKey == kVirtualKeySideBack || virtualKey == kVirtualKeySideForward;
}

struct ActivityKey {
    int virtualKey = 0;
    Modifiers modifiers = Modifiers::none;
    friend bool operator==(const ActivityKey&, const ActivityKey&) = default;
};

}  // namespace vorsk
