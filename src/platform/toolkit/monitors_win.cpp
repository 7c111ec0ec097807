/*
 * Collects the rectangle of every display monitor by handing a vector to the enumeration callback
 * through its LPARAM.
 */
#include "toolkit/monitors_win.h"

#include <windows.h>

namespace vorsk {

namespace {

BOOL CALLBACK addMonitor(HMONITOR, HDC, LPRECT rect, LPARAM list) {
    reinterpret_cast<std::vector<ScreenRect>*>(list)->push_back({rect->left, rect->top, rect->right, rect->bottom});
    return TRUE;
}

}  // namespace

std::vector<ScreenRect> monitorRects() {
    std::vector<ScreenRect> monitors;
    EnumDisplayMonitors(nullptr, nullptr, &addMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

}  // namespace vorsk
