// Text boxes for numbers: typed printable characters are filtered, and a box may tidy its text
// when it loses the keyboard focus. Control keys (Backspace, Ctrl+C, ...) work as usual.
#pragma once

#include <windows.h>

namespace vorsk {

enum class NumberBoxKind {
    WholeNumber,      // digits and "-"; tidied to the 32-bit number it holds ("" for 0)
    Decimal,          // digits, "-" and "."; tidied to the single-precision number it holds ("" for 0)
    DecimalUntidied,  // digits, "-" and "."; the text is left as typed
};

void makeNumberBox(HWND edit, NumberBoxKind kind);

}  // namespace vorsk
