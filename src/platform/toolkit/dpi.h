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
// Keeps the dialog manager (Windows 10 1703 and later) from scaling `dialog` on a DPI change, and
// from sizing it from its template then: the dialog's own procedure lays it out.
void leaveDpiChangesToDialog(HWND dialog);
// Per-monitor DPI awareness where the system offers it (the manifest asks for it too).
void declareDpiAwareness();

}  // namespace vorsk
