// "选取位置": a transparent topmost window of the program's own over the whole desktop, showing a
// cross cursor; the next left click there is the point, Esc gives none. No global hook, and the
// system's cursors stay as they are.
#pragma once

#include <windows.h>

#include <optional>

#include "toolkit/point_picker_class.h"

namespace vorsk {

// Modal to `owner` (disabled meanwhile). The point in the desktop's physical pixels (negative on a
// monitor left of or above the main one), or none for Esc, a lost activation or a window that
// could not be made.
std::optional<POINT> pickScreenPoint(HWND owner);

}  // namespace vorsk
