/*
 * Holds the fixed choice tables that fill the editor's combo boxes and name event types in its
 * rows, each entry pairing display text with a stored value. The mouse table lists eight types
 * that mean the same whatever their mouseData, then four side-button choices: the upper button
 * uses the side-button event types themselves, the lower one two values of its own.
 * plainEventTypeName reads only the first eight mouse entries or the two keyboard ones, and
 * eventTypeChoiceFor builds on it to turn a stored type and mouseData back into one choice value.
 */
#include "editor/event_choices.h"

#include <array>

#include "recordings/event_codes.h"

namespace vorsk {

namespace {

namespace t = event_type;

constexpr std::array kSources{Choice{"鼠标", kMouseSource}, Choice{"键盘", kKeyboardSource}};

constexpr std::array kMouseTypes{
    Choice{"移动", t::kMouseMove},
    Choice{"左键按下", t::kLeftButtonDown},
    Choice{"左键弹起", t::kLeftButtonUp},
    Choice{"中键按下", t::kMiddleButtonDown},
    Choice{"中键弹起", t::kMiddleButtonUp},
    Choice{"右键按下", t::kRightButtonDown},
    Choice{"右键弹起", t::kRightButtonUp},
    Choice{"滚轮滚动", t::kWheel},
    // The side buttons: named by their mouseData in the rows, so not plain.
    Choice{"上侧键按下", t::kSideButtonDown},
    Choice{"上侧键放开", t::kSideButtonUp},
    Choice{"下侧键按下", kLowerSideButtonDownChoice},
    Choice{"下侧键放开", kLowerSideButtonUpChoice},
};
// Must equal the number of entries before the side-button ones, since plainEventTypeName takes
// this many from the front of kMouseTypes.
constexpr std::size_t kPlainMouseTypes = 8;

constexpr std::array kKeyboardTypes{Choice{"按下", t::kKeyDown}, Choice{"弹起", t::kKeyUp}};

}  // namespace

std::span<const Choice> sourceChoices() { return kSources; }

// Any other source value, -1 included, gets an empty span, which leaves the event-type box empty.
std::span<const Choice> eventTypeChoicesFor(int sourceValue) {
    switch (sourceValue) {
        case kMouseSource: return kMouseTypes;
        case kKeyboardSource: return kKeyboardTypes;
        default: return {};
    }
}

std::string_view plainEventTypeName(int source, int eventType) {
    const std::span<const Choice> plain = source == kMouseSource      ? std::span<const Choice>(kMouseTypes).first(kPlainMouseTypes)
                                          : source == kKeyboardSource ? std::span<const Choice>(kKeyboardTypes)
                                                                      : std::span<const Choice>();
    for (const Choice& choice : plain)
        if (choice.value == eventType) return choice.text;
    return {};
}

int eventTypeChoiceFor(int source, int eventType, int mouseData) {
    // A plain type maps to itself, e.g. a keyboard press gives its own type whatever mouseData
    // holds.
    if (!plainEventTypeName(source, eventType).empty()) return eventType;
    // Any other non-plain type, such as a keyboard system-key event, has no choice.
    if (source != kMouseSource || (eventType != t::kSideButtonDown && eventType != t::kSideButtonUp)) return -1;
    const bool down = eventType == t::kSideButtonDown;
    // A side-button press with the upper button's mouseData gives t::kSideButtonDown; with the
    // lower button's, kLowerSideButtonDownChoice (525); any other mouseData gives -1.
    if (mouseData == kUpperSideButton) return down ? t::kSideButtonDown : t::kSideButtonUp;
    if (mouseData == kLowerSideButton) return down ? kLowerSideButtonDownChoice : kLowerSideButtonUpChoice;
    return -1;
}

// The first match wins; the index is what CB_SETCURSEL takes.
int choiceIndexOf(std::span<const Choice> choices, int value) {
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].value == value) return static_cast<int>(i);
    return -1;
}

}  // namespace vorsk
