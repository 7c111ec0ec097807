// Points and rectangles in screen pixels on the virtual screen (which may reach into negative
// coordinates left of and above the primary monitor).
#pragma once

#include <cstdint>

namespace vorsk {

struct ScreenPoint {
    std::int32_t x = 0, y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// A rectangle in screen pixels; right and bottom lie outside it.
struct ScreenRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool contains(std::int32_t x, std::int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool contains(ScreenPoint p) const { return contains(p.x, p.y); }
};

}  // namespace vorsk
