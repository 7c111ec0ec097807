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

// RegisterHotKey's flags for the set: MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4.
constexpr unsigned hotkeyFlagsOf(Modifiers m) {
    return (holds(m, Modifiers::alt) ? 0x1u : 0u) | (holds(m, Modifiers::ctrl) ? 0x2u : 0u) |
           (holds(m, Modifiers::shift) ? 0x4u : 0u);
}

}  // namespace vorsk
