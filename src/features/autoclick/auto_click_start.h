// Whether the auto-clicker may start with the options it has. Each rule gives the notice the user
// is shown instead of a start, or nothing; the controller asks before it starts the ticker.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "input/screen_geometry.h"
#include "settings/settings.h"

namespace vorsk {

inline constexpr char kIntervalTooShortNotice[] = "间隔时间不能小于0.001秒";
inline constexpr char kClickLimitNotPositiveNotice[] = "点击次数必须大于0";
inline constexpr char kPointOffScreenNotice[] = "固定位置不在屏幕上";

// The options a start depends on.
struct AutoClickStart {
    std::string intervalText;  // the interval box's text, in seconds
    bool clickAtPoint = false;
    ScreenPoint point;
    bool stopAfterClicks = false;
    std::int64_t clickLimit = 0;  // the count box as a number; an empty box is 0
};

AutoClickStart autoClickStartOf(const Settings& settings);

// The interval read as the clicker reads it (whole milliseconds, cut toward zero): under 1 ms
// (0.001 s), 0, negative or no number at all is refused.
std::optional<std::string_view> intervalRefusal(std::string_view intervalText);
// With "stop after N clicks" chosen, N must be 1 or more.
std::optional<std::string_view> clickLimitRefusal(bool stopAfterClicks, std::int64_t clickLimit);
// With "click at a point" chosen, the point must lie on one of `monitors` (their rectangles on
// the virtual screen); with no monitors at all it lies on none.
std::optional<std::string_view> pointRefusal(bool clickAtPoint, ScreenPoint point, std::span<const ScreenRect> monitors);

// The first of the refusals above, in that order; nothing when the clicker may start.
std::optional<std::string_view> autoClickStartRefusal(const AutoClickStart& start, std::span<const ScreenRect> monitors);

}  // namespace vorsk
