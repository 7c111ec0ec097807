#include "hotkeys/stop_keys.h"

namespace vorsk {

namespace {

void addCombinations(std::vector<StopKey>& keys, int idBase, unsigned virtualKey, StopTarget target) {
    constexpr unsigned kAllModifiers = kModAlt | kModControl | kModShift | kModWin;
    for (unsigned modifiers = 1; modifiers <= kAllModifiers; ++modifiers)
        keys.push_back(StopKey{idBase + static_cast<int>(modifiers), modifiers, virtualKey, target});
}

}  // namespace

std::vector<StopKey> stopKeysWanted(HotkeyMode mode, bool autoClicking, bool playing) {
    std::vector<StopKey> keys;
    if (mode == HotkeyMode::autoClick && autoClicking)
        addCombinations(keys, kStopKeyIdBase, kVirtualKeyF8, StopTarget::autoClicker);
    if (mode == HotkeyMode::recordReplay && playing)
        addCombinations(keys, kStopKeyIdBase + 0x10, kVirtualKeyF4, StopTarget::player);
    return keys;
}

}  // namespace vorsk
