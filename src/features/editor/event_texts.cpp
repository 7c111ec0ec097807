#include "editor/event_texts.h"

#include <charconv>

#include "editor/event_choices.h"
#include "keys/key_names.h"
#include "recordings/event_codes.h"

namespace vorsk {

namespace {

// The names of the types that plainEventTypeName leaves out: the side buttons by their mouseData,
// the keyboard's system-key messages.
std::string_view otherEventTypeName(int source, int eventType, int mouseData) {
    namespace t = event_type;
    if (source == kMouseSource) {
        switch (eventType) {
            case t::kSideButtonDown:
                return mouseData == kUpperSideButton   ? "上侧键按下"
                       : mouseData == kLowerSideButton ? "下侧键按下"
                                                       : "侧键按下";
            case t::kSideButtonUp:
                return mouseData == kUpperSideButton   ? "上侧键弹起"
                       : mouseData == kLowerSideButton ? "下侧键弹起"
                                                       : "侧键弹起";
            default: return {};
        }
    }
    if (source == kKeyboardSource) {
        if (eventType == t::kSystemKeyDown) return "系统键按下";
        if (eventType == t::kSystemKeyUp) return "系统键弹起";
    }
    return {};
}

}  // namespace

std::string sourceText(int source) {
    for (const Choice& choice : sourceChoices())
        if (choice.value == source) return std::string(choice.text);
    return "未知";
}

std::string eventTypeText(int source, int eventType, int mouseData) {
    std::string_view named = plainEventTypeName(source, eventType);
    if (named.empty()) named = otherEventTypeName(source, eventType, mouseData);
    return named.empty() ? std::to_string(eventType) : std::string(named);
}

std::string secondsText(int waitMs) {
    char buffer[32];
    // General format: shortest of fixed and scientific, trailing zeros and point removed. An int32
    // of milliseconds never has more than 10 digits, so the fixed form is always the one chosen.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, waitMs / 1000.0, std::chars_format::general, 13);
    return std::string(buffer, result.ptr);
}

std::string cellTextOf(const RecordedEvent& e, int column) {
    switch (column) {
        case 1: return std::to_string(e.id);
        case 2: return sourceText(e.source);
        case 3: return eventTypeText(e.source, e.eventType, e.mouseData);
        case 4: return std::to_string(e.x);
        case 5: return std::to_string(e.y);
        case 6: return std::to_string(e.scrollDistance);
        case 7: return keyNameOf(e.keyCode);
        case 8: return secondsText(e.waitMs);
        default: return {};
    }
}

}  // namespace vorsk
