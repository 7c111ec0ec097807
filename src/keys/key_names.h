// Chinese key names shown to the user and the virtual-key codes behind them.
//
// Two separate tables: the name shown for a code, and the texts accepted for a code. They differ on
// purpose in a few places ("Break" is shown, only "break键" is accepted; "Caps Lock键" is shown,
// "capsLock键" accepted; "~" is accepted for 192 but never shown).
#pragma once

#include <string>
#include <string_view>

namespace vorsk {

// The name of a virtual-key code, or "" for a code without a name.
std::string keyNameOf(int keyCode);

// The code whose accepted name matches `name` (exactly, or ignoring the case of A-Z where the row
// says so), or 0 when none does. No trimming, no prefix matching.
int keyCodeOf(std::string_view name);

// Whole-text comparison ignoring the case of the ASCII letters A-Z only. Every byte of a UTF-8
// multi-byte sequence is >= 0x80 and compared exactly, so a Chinese character is never folded.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace vorsk
