#include "keys/key_capture.h"

#include "keys/key_names.h"

namespace vorsk {

namespace {

constexpr int kShiftKey = 16;
constexpr int kCtrlKey = 17;
constexpr int kAltKey = 18;
constexpr std::string_view kSeparator = " + ";

void appendName(std::string& text, int keyCode) {
    if (!text.empty()) text += kSeparator;
    text += keyNameOf(keyCode);
}

}  // namespace

int foldKeypadKey(int keyCode) {
    if (keyCode >= 96 && keyCode <= 105) return keyCode - 96 + '0';
    switch (keyCode) {
        case 109: return 189;
        case 110: return 190;
        case 111: return 191;
        default: return keyCode;
    }
}

int shiftStateOf(int keyCode, bool ctrlDown, bool shiftDown, bool altDown) {
    int state = 0;
    if (ctrlDown && keyCode != kCtrlKey) state |= kCtrlBit;
    if (shiftDown && !(keyCode == kShiftKey && (state & kCtrlBit) == 0)) state |= kShiftBit;
    if (altDown && !(keyCode == kAltKey && state == 0)) state |= kAltBit;
    return state;
}

std::string keyComboText(int keyCode, int shiftState) {
    std::string text;
    if (shiftState & kCtrlBit) appendName(text, kCtrlKey);
    if (shiftState & kShiftBit) appendName(text, kShiftKey);
    if (shiftState & kAltBit) appendName(text, kAltKey);
    if (keyCode != kShiftKey && keyCode != kCtrlKey && keyCode != kAltKey) appendName(text, keyCode);
    return text;
}

}  // namespace vorsk
