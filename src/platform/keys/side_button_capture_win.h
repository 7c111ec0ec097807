// Windows that take the mouse's side buttons as keys, beside the key-capture boxes' keyboard keys.
#pragma once

#include <windows.h>

#include <functional>

namespace vorsk {

// Called for each press of a side button over the window: VK_XBUTTON1 (the lower, "back" button)
// or VK_XBUTTON2 (the upper one).
using SideButtonHandler = std::function<void(int virtualKey)>;

// Side buttons pressed over `window`, its border included, go to `onPress` and do nothing else:
// no app command ("Back", "Forward") reaches its parents, as DefWindowProc would send on the
// release. Attach once per window. False on failure.
bool attachSideButtonCapture(HWND window, SideButtonHandler onPress);

}  // namespace vorsk
