/*
 * Sends one auto-click tick through an InputSink: either a mouse click with the chosen button,
 * after moving the cursor when a point is set, or a key or key combination taken from the key
 * text.
 */
#include "autoclick/auto_click_tick.h"

#include <vector>

#include "autoclick/key_text.h"
#include "keys/key_names.h"

namespace vorsk {

int autoClickButton(bool leftChecked, bool middleChecked, bool rightChecked) {
    if (leftChecked) return kLeftButton;
    if (middleChecked) return kMiddleButton;
    if (rightChecked) return kRightButton;
    // With no button checked, the left one is still clicked.
    return kLeftButton;
}

void autoClickTick(InputSink& input, const AutoClickOptions& options) {
    if (!options.keyboardChecked) {
        if (options.point) input.moveCursor(options.point->x, options.point->y);
        input.mouseButton(autoClickButton(options.leftChecked, options.middleChecked, options.rightChecked),
                          kButtonClick);
        return;
    }
    const std::vector<std::string> parts = splitKeyText(options.keyText);
    if (parts.size() == 1) {
        input.strikeKey(keyCodeOf(parts.front()), kKeyPress);
    } else if (parts.size() > 1) {
        std::vector<int> codes;
        codes.reserve(parts.size());
        for (const auto& part : parts) codes.push_back(keyCodeOf(part));
        // Keys the system refused are not retried: the next tick strikes them anew.
        (void)input.strikeKeyCombination(codes);
    }
}

bool autoClickTick(InputSink& input, const AutoClickOptions& options, ClickLimit& limit) {
    // reached() is read even when take() refused, so a run whose limit is already spent keeps
    // reporting true and asks for its stop again.
    if (limit.take()) autoClickTick(input, options);
    return limit.reached();
}

}  // namespace vorsk
