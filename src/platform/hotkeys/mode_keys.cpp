#include "hotkeys/mode_keys.h"

#include <algorithm>

namespace vorsk {

std::vector<ModeKey> modeHotkeys(HotkeyMode mode) {
    if (mode == HotkeyMode::autoClick) return {{kHotkeyAutoClickToggle, kVirtualKeyF8, KeyAction::toggleAutoClick}};
    return {{kHotkeyRecordToggle, kVirtualKeyF8, KeyAction::toggleRecording},
            {kHotkeyPlaybackToggle, kVirtualKeyF4, KeyAction::togglePlayback}};
}

KeyAction ModeKeyRecognizer::actionOf(unsigned virtualKey, bool modifiersHeld) const {
    if (state_.mode == HotkeyMode::autoClick) {
        if (virtualKey != kVirtualKeyF8) return KeyAction::none;
        if (state_.autoClicking) return KeyAction::stopAutoClick;
        return modifiersHeld ? KeyAction::none : KeyAction::toggleAutoClick;
    }
    if (virtualKey == kVirtualKeyF4) {
        if (state_.playing) return KeyAction::stopPlayback;
        return modifiersHeld ? KeyAction::none : KeyAction::togglePlayback;
    }
    if (virtualKey == kVirtualKeyF8) return modifiersHeld ? KeyAction::none : KeyAction::toggleRecording;
    return KeyAction::none;
}

void ModeKeyRecognizer::alreadyDown(unsigned virtualKey) {
    if (std::ranges::find(swallowing_, virtualKey) == swallowing_.end()) swallowing_.push_back(virtualKey);
}

ModeKeyRecognizer::Answer ModeKeyRecognizer::onKey(unsigned virtualKey, bool press, bool own, bool modifiersHeld) {
    if (own) return {};
    const auto held = std::ranges::find(swallowing_, virtualKey);
    if (!press) {
        if (held == swallowing_.end()) return {};
        swallowing_.erase(held);
        return {KeyAction::none, false, swallowing_.empty()};
    }
    if (held != swallowing_.end()) return {KeyAction::none, true, false};  // an auto-repeat
    const KeyAction action = actionOf(virtualKey, modifiersHeld);
    if (action == KeyAction::none) return {};
    swallowing_.push_back(virtualKey);
    return {action, true, false};
}

}  // namespace vorsk
