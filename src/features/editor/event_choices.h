// The choice lists of the editor form: sources and, per source, event types with their values.
// They also name the sources and event types in the editor's rows.
#pragma once

#include <span>
#include <string_view>

namespace vorsk {

struct Choice {
    std::string_view text;
    int value;
};

// The choice values of the lower side button's press and release; the upper one's are its event
// types. Both become the side-button event types, told apart by their mouseData.
inline constexpr int kLowerSideButtonDownChoice = 525;
inline constexpr int kLowerSideButtonUpChoice = 526;

// "鼠标" 1, "键盘" 2.
std::span<const Choice> sourceChoices();
// The event-type choices for a source value: twelve for the mouse, two for the keyboard, none else.
std::span<const Choice> eventTypeChoicesFor(int sourceValue);

// The name of an event type that means the same whatever its mouseData: the mouse's move, button
// presses and releases and wheel, the keyboard's press and release. Empty for every other type.
std::string_view plainEventTypeName(int source, int eventType);

// The event-type choice whose value rebuilds exactly this stored type and mouseData: a plain
// type's own choice whatever its mouseData, a side button's by its mouseData; -1 when none does.
int eventTypeChoiceFor(int source, int eventType, int mouseData);

// Index of the first choice with this value; -1 when none has it.
int choiceIndexOf(std::span<const Choice> choices, int value);

}  // namespace vorsk
