// DPI of a window and the message font for it. Layout constants are 96-DPI pixels.
#pragma once

#include <windows.h>

#include "common/handles_win.h"

namespace vorsk {

UINT dpiOfWindow(HWND window);
inline int scaleToDpi(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), 96); }
// The system's message font at this DPI.
UniqueFont messageFontFor(UINT dpi);
// The outer window rectangle size that gives this client size for the style at this DPI.
SIZE windowSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi);
// Per-monitor DPI awareness where the system offers it (the manifest asks for it too).
void declareDpiAwareness();

}  // namespace vorsk
