// What a key-capture box shows for a key press: the keypad folded onto the main keys, the modifier
// bits of the press, and the resulting text.
#pragma once

#include <string>

namespace vorsk {

// Modifier bits of a key press.
inline constexpr int kCtrlBit = 1;
inline constexpr int kShiftBit = 2;
inline constexpr int kAltBit = 4;

// Keypad digits 96..105 become 48..57, keypad minus/point/slash (109, 110, 111) become 189, 190,
// 191; every other code, keypad star 106 and plus 107 included, is returned unchanged.
int foldKeypadKey(int keyCode);

// The modifier bits of a press of `keyCode` with the modifiers' states at that moment. A modifier
// pressed alone gives 0; Shift pressed while Ctrl is held gives Ctrl and Shift.
int shiftStateOf(int keyCode, bool ctrlDown, bool shiftDown, bool altDown);

// "Ctrl键 + Shift键 + A键": the held modifiers in the order Ctrl, Shift, Alt, then the key unless it
// is itself Shift, Ctrl or Alt. A key without a name still adds its separator, so the text may end
// in " + " (or stay empty when no modifier is held).
std::string keyComboText(int keyCode, int shiftState);

}  // namespace vorsk
