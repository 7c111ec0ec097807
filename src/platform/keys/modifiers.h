// The modifier keys held with a key, one named set for the whole program: the key-capture boxes
// fill it, the key texts show it, and hotkeys are registered with it (through the one conversion
// to the system's flags below).
#pragma once

namespace vorsk {

enum class Modifiers : unsigned { none = 0, ctrl = 1, shift = 2, alt = 4 };

constexpr Modifiers operator|(Modifiers a, Modifiers b) {
    return static_cast<Modifiers>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr Modifiers& operator|=(Modifiers& a, Modifiers b) { return a = a | b; }
// Whether `set` holds every modifier of `wanted`.
constexpr bool holds(Modifiers set, Modifiers wanted) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(wanted)) == static_cast<unsigned>(wanted);
}

// The modifier a key code is, either side's or the common one (Shift 0x10, 0xA0, 0xA1; Ctrl 0x11,
// 0xA2, 0xA3; Alt 0x12, 0xA4, 0xA5); none for Win and every other key.
constexpr Modifiers modifierOfKey(unsigned keyCode) {
    switch (keyCode) {
        case 0x10: case 0xA0: case 0xA1: return Modifiers::shift;
        case 0x11: case 0xA2: case 0xA3: return Modifiers::ctrl;
        case 0x12: case 0xA4: case 0xA5: return Modifiers::alt;
        default: return Modifiers::none;
    }
}

// RegisterHotKey's flags for the set: MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4.
constexpr unsigned hotkeyFlagsOf(Modifiers m) {
    return (holds(m, Modifiers::alt) ? 0x1u : 0u) | (holds(m, Modifiers::ctrl) ? 0x2u : 0u) |
           (holds(m, Modifiers::shift) ? 0x4u : 0u);
}

}  // namespace vorsk
