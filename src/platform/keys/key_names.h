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

}  // namespace vorsk
