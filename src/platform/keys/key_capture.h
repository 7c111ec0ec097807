// What a key-capture box shows for a key press: the keypad folded onto the main keys, the modifier
// bits of the press, and the resulting text.
#pragma once

#include <string>

#include "keys/modifiers.h"

namespace vorsk {

// Keypad digits 96..105 become 48..57, keypad minus/point/slash (109, 110, 111) become 189, 190,
// 191; every other code, keypad star 106 and plus 107 included, is returned unchanged.
int foldKeypadKey(int keyCode);

// The modifiers of a press of `keyCode` with the modifiers' states at that moment. A modifier
// pressed alone gives none; Shift pressed while Ctrl is held gives Ctrl and Shift.
Modifiers modifiersOf(int keyCode, bool ctrlDown, bool shiftDown, bool altDown);

// "Ctrl键 + Shift键 + A键": the held modifiers in the order Ctrl, Shift, Alt, then the key unless it
// is itself Shift, Ctrl or Alt. A key without a name still adds its separator, so the text may end
// in " + " (or stay empty when no modifier is held).
std::string keyComboText(int keyCode, Modifiers modifiers);

}  // namespace vorsk
