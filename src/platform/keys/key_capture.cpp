/*
 * Turns a raw key press into what a capture box shows: foldKeypadKey maps the keypad onto the main
 * keys, modifiersOf picks the held modifiers that belong to the press, and keyComboText joins
 * their names with the key's through keyNameOf.
 */
#include "keys/key_capture.h"

#include "keys/key_names.h"

namespace vorsk {

namespace {

constexpr int kShiftKey = 16;
constexpr int kCtrlKey = 17;
constexpr int kAltKey = 18;
constexpr std::string_view kSeparator = " + ";

void appendName(std::string& text, int keyCode) {
    if (!text.empty()) text += kSeparator;
    text += keyNameOf(keyCode);
}

}  // namespace

int foldKeypadKey(int keyCode) {
    // Keypad digits are consecutive: 99 (keypad 3) gives 99 - 96 + '0' = 51, the code of main key
    // 3.
    if (keyCode >= 96 && keyCode <= 105) return keyCode - 96 + '0';
    switch (keyCode) {
        case 109: return 189;
        case 110: return 190;
        case 111: return 191;
        default: return keyCode;
    }
}

Modifiers modifiersOf(int keyCode, bool ctrlDown, bool shiftDown, bool altDown) {
    Modifiers held = Modifiers::none;
    if (ctrlDown && keyCode != kCtrlKey) held |= Modifiers::ctrl;
    if (shiftDown && !(keyCode == kShiftKey && !holds(held, Modifiers::ctrl))) held |= Modifiers::shift;
    // Alt pressed alone gives none, but with Ctrl or Shift already in `held` it is kept.
    if (altDown && !(keyCode == kAltKey && held == Modifiers::none)) held |= Modifiers::alt;
    return held;
}

std::string keyComboText(int keyCode, Modifiers modifiers) {
    std::string text;
    if (holds(modifiers, Modifiers::ctrl)) appendName(text, kCtrlKey);
    if (holds(modifiers, Modifiers::shift)) appendName(text, kShiftKey);
    if (holds(modifiers, Modifiers::alt)) appendName(text, kAltKey);
    // A modifier key's own name is left out, since it is already there as a held modifier or the
    // press is a modifier alone.
    if (keyCode != kShiftKey && keyCode != kCtrlKey && keyCode != kAltKey) appendName(text, keyCode);
    return text;
}

}  // namespace vorsk
