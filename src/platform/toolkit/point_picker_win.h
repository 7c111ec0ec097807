// "选取位置": a transparent topmost window of the program's own over the whole desktop, showing a
// cross cursor; the next left click there is the point, Esc gives none. No global hook, and the
// system's cursors stay as they are.
#pragma once

#include <windows.h>

#include <optional>

namespace vorsk {

// The window's class, for tests that find it.
inline constexpr wchar_t kPointPickerClass[] = L"VorskPointPicker";

// Modal to `owner` (disabled meanwhile). The point in the desktop's physical pixels (negative on a
// monitor left of or above the main one), or none for Esc, a lost activation or a window that
// could not be made.
std::optional<POINT> pickScreenPoint(HWND owner);

}  // namespace vorsk
