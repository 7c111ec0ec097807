/*
 * Fixed text-and-value tables for the editor's choice lists: the source value, 1 or 2, picks the
 * type table, and findChoice matches by exact text.
 */
#include "editor/event_choices.h"

#include <array>

namespace vorsk {

namespace {

constexpr std::array kSources{Choice{"鼠标", 1}, Choice{"键盘", 2}};

constexpr std::array kMouseTypes{
    Choice{"移动", 512},       Choice{"左键按下", 513},   Choice{"左键弹起", 514},   Choice{"中键按下", 519},
    Choice{"中键弹起", 520},   Choice{"右键按下", 516},   Choice{"右键弹起", 517},   Choice{"滚轮滚动", 522},
    Choice{"上侧键按下", 523}, Choice{"上侧键放开", 524}, Choice{"下侧键按下", 525}, Choice{"下侧键放开", 526},
};

constexpr std::array kKeyboardTypes{Choice{"按下", 256}, Choice{"弹起", 257}};

}  // namespace

std::span<const Choice> sourceChoices() { return kSources; }

std::span<const Choice> eventTypeChoicesFor(int sourceValue) {
    switch (sourceValue) {
        case 1: return kMouseTypes;
        case 2: return kKeyboardTypes;
        // Any other source has no types: an empty span.
        default: return {};
    }
}

int findChoice(std::span<const Choice> choices, std::string_view text) {
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].text == text) return static_cast<int>(i);
    return -1;
}

// Maps two row-type spellings onto the ones in the mouse table so findChoice finds them; other
// text passes unchanged.
std::string_view choiceTextForRowType(std::string_view rowTypeText) {
    if (rowTypeText == "上侧键弹起") return "上侧键放开";
    if (rowTypeText == "下侧键弹起") return "下侧键放开";
    return rowTypeText;
}

}  // namespace vorsk
