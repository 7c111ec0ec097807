// The choice lists of the editor form: sources and, per source, event types with their values.
#pragma once

#include <span>
#include <string_view>

namespace vorsk {

struct Choice {
    std::string_view text;
    int value;
};

// "鼠标" 1, "键盘" 2.
std::span<const Choice> sourceChoices();
// The event-type choices for a source value: twelve for the mouse, two for the keyboard, none else.
std::span<const Choice> eventTypeChoicesFor(int sourceValue);

// Index of the first choice whose text equals `text` exactly; -1 when none does.
int findChoice(std::span<const Choice> choices, std::string_view text);

// The event-type choice text a row's type text preselects: the released side buttons are listed
// as "上侧键弹起"/"下侧键弹起" but offered as "上侧键放开"/"下侧键放开"; every other text as it is.
std::string_view choiceTextForRowType(std::string_view rowTypeText);

}  // namespace vorsk
