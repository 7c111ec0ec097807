/*
 * Turns a recorded event's fields into the texts its table row shows. cellTextOf picks the column
 * and passes the source, the event type with its mouseData, and the wait to the helpers here, and
 * passes the key code to keyNameOf. A type code with no name falls back to its number, and an
 * unknown source becomes "未知".
 */
#include "editor/event_texts.h"

#include <charconv>

#include "keys/key_names.h"

namespace vorsk {

namespace {

// These mouseData values tell the upper side button from the lower one; any other value gets the
// generic side-button text.
constexpr int kUpperSideButton = 0x20000;
constexpr int kLowerSideButton = 0x10000;

const char* mouseTypeText(int eventType, int mouseData) {
    switch (eventType) {
        case 512: return "移动";
        case 513: return "左键按下";
        case 514: return "左键弹起";
        case 519: return "中键按下";
        case 520: return "中键弹起";
        case 516: return "右键按下";
        case 517: return "右键弹起";
        case 522: return "滚轮滚动";
        case 523:
            return mouseData == kUpperSideButton   ? "上侧键按下"
                   : mouseData == kLowerSideButton ? "下侧键按下"
                                                   : "侧键按下";
        case 524:
            return mouseData == kUpperSideButton   ? "上侧键弹起"
                   : mouseData == kLowerSideButton ? "下侧键弹起"
                                                   : "侧键弹起";
        default: return nullptr;
    }
}

const char* keyboardTypeText(int eventType) {
    switch (eventType) {
        case 256: return "按下";
        case 257: return "弹起";
        case 260: return "系统键按下";
        case 261: return "系统键弹起";
        default: return nullptr;
    }
}

}  // namespace

std::string sourceText(int source) {
    switch (source) {
        case 1: return "鼠标";
        case 2: return "键盘";
        default: return "未知";
    }
}

std::string eventTypeText(int source, int eventType, int mouseData) {
    const char* named = source == 1 ? mouseTypeText(eventType, mouseData)
                        : source == 2 ? keyboardTypeText(eventType)
                                      : nullptr;
    // A null name shows the code as a decimal number. Source 1 with type 999 gives "999", and any
    // source other than 1 or 2 always gives the number.
    return named ? std::string(named) : std::to_string(eventType);
}

std::string secondsText(int waitMs) {
    char buffer[32];
    // General format: shortest of fixed and scientific, trailing zeros and point removed. An int32
    // of milliseconds never has more than 10 digits, so the fixed form is always the one chosen.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, waitMs / 1000.0, std::chars_format::general, 13);
    // Only the written characters are copied: 1500 ms becomes 1.5 and gives "1.5", 1000 gives "1",
    // and 250 gives "0.25".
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
        // Columns outside 1..8 show an empty cell.
        default: return {};
    }
}

}  // namespace vorsk
