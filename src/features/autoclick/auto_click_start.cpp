/*
 * Builds the start options from the saved settings and checks them against three rules, each
 * giving its notice or nothing. autoClickStartRefusal runs the rules in a fixed order, so the user
 * sees one notice at a time, the first that applies.
 */
#include "autoclick/auto_click_start.h"

#include <algorithm>

#include "common/number_text.h"

namespace vorsk {

AutoClickStart autoClickStartOf(const Settings& settings) {
    // With a key chosen the point does not apply: nothing is clicked there.
    return {decimalBoxText(settings.intervalSeconds), settings.clickAtPoint && settings.clickSource != ClickSource::key,
            settings.clickPoint, settings.stopAfterClicks, settings.clickLimit};
}

std::optional<std::string_view> intervalRefusal(std::string_view intervalText) {
    // 0.0005 reads as 0 ms and is refused, while 0.001 reads as 1 ms and passes.
    if (readMillisecondsInt32(intervalText) < 1) return kIntervalTooShortNotice;
    return std::nullopt;
}

std::optional<std::string_view> clickLimitRefusal(bool stopAfterClicks, std::int64_t clickLimit) {
    if (stopAfterClicks && clickLimit <= 0) return kClickLimitNotPositiveNotice;
    return std::nullopt;
}

std::optional<std::string_view> pointRefusal(bool clickAtPoint, ScreenPoint point, std::span<const ScreenRect> monitors) {
    if (!clickAtPoint) return std::nullopt;
    // Whether an edge point counts is up to ScreenRect::contains, and an empty monitor list
    // refuses every point.
    if (std::ranges::any_of(monitors, [&](const ScreenRect& monitor) { return monitor.contains(point); }))
        return std::nullopt;
    return kPointOffScreenNotice;
}

std::optional<std::string_view> autoClickStartRefusal(const AutoClickStart& start, std::span<const ScreenRect> monitors) {
    if (auto refusal = intervalRefusal(start.intervalText)) return refusal;
    if (auto refusal = clickLimitRefusal(start.stopAfterClicks, start.clickLimit)) return refusal;
    return pointRefusal(start.clickAtPoint, start.point, monitors);
}

}  // namespace vorsk
