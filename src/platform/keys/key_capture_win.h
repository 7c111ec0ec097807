// Text boxes that show the key pressed in them instead of taking typed characters.
#pragma once

#include <windows.h>

#include <functional>

#include "keys/modifiers.h"

namespace vorsk {

// Style of a key-capture box: an edit control with its text centred (ES_CENTER takes effect only
// at creation).
inline constexpr DWORD kKeyCaptureBoxStyle =
    WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL | ES_READONLY;

// Called for every key press in the box, auto-repeats included, system keys (Alt held, F10) too:
// the virtual-key code with the keypad folded onto the main keys (the right-hand Ctrl and Alt come
// as 17 and 18, as Windows reports them), and the Ctrl/Shift/Alt bits of the press.
using KeyPressHandler = std::function<void(int keyCode, Modifiers modifiers)>;

// Turns the edit control `box` into a key-capture box: key presses go to `onKeyPress` and never
// reach the menu or the dialog manager, typed characters, paste, cut, clear and undo are dropped, and
// the input method is switched off for it. Attaching again replaces the handler. False on failure.
bool attachKeyCapture(HWND box, KeyPressHandler onKeyPress);

// Sets the box text to the key combination of a press ("Ctrl键 + A键").
void captureKeyCombo(HWND box, int keyCode, Modifiers modifiers);
// Sets the box text to the name of the key; a key without a name empties the box.
void captureKeyName(HWND box, int keyCode);

// attachKeyCapture wired to captureKeyCombo or captureKeyName of the same box.
bool attachKeyComboCapture(HWND box);
bool attachKeyNameCapture(HWND box);

}  // namespace vorsk
