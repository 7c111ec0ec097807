// Keys whose scan code carries the E0 prefix on a PC keyboard: sent with the extended-key flag, so
// that programs reading scan codes (games, remote desktops) see the arrow, not the keypad digit.
#pragma once

namespace vorsk {

// `virtualKey` is taken as the system sees it: its low 8 bits.
constexpr bool isExtendedKey(int virtualKey) {
    switch (virtualKey & 0xFF) {
        case 33: case 34: case 35: case 36:  // Page Up, Page Down, End, Home
        case 37: case 38: case 39: case 40:  // arrows
        case 45: case 46:                    // Insert, Delete
        case 91: case 92: case 93:           // left and right Windows keys, menu key
        case 111:                            // keypad divide
        case 144:                            // Num Lock
        case 163: case 165:                  // right Ctrl, right Alt
            return true;
        default:
            return false;
    }
}

}  // namespace vorsk
