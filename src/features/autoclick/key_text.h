// The auto-clicker's key text: one key name, or several joined by " + ".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorsk {

// The pieces of `keyText` between the separators " + ". The empty text has no pieces, and the text
// after the last separator is a piece only when it is not empty ("Shift键 + " is one piece, what a
// capture of a key without a name leaves). Other empty pieces are kept: "A键 +  + B键" has three,
// the middle one empty, which names no key and is struck as key code 0.
std::vector<std::string> splitKeyText(std::string_view keyText);

}  // namespace vorsk
