// The monitors of the current desktop as rectangles of the virtual screen, in physical pixels.
#pragma once

#include <vector>

#include "input/screen_geometry.h"

namespace vorsk {

std::vector<ScreenRect> monitorRects();

}  // namespace vorsk
