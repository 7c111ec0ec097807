/*
 * Decides what the mode's keys mean: which of them become hotkeys, whether a side button is
 * chosen, and what a hooked press or release does. ModeKeyRecognizer keeps the keys it acted on in
 * swallowing_. A press adds one and its release removes it. When the list empties, the holding
 * that keeps the keyboard hook in ends.
 */
#include "hotkeys/mode_keys.h"

#include <algorithm>

namespace vorsk {

namespace {

bool isKey(const ActivityKey& chosen, unsigned virtualKey) { return static_cast<unsigned>(chosen.virtualKey) == virtualKey; }

// A press that matches a key as a registered hotkey would: exactly its modifiers, no Win.
bool matchesExactly(const ActivityKey& chosen, unsigned virtualKey, HeldModifiers held) {
    // For example, with record on Ctrl+F9, holding Ctrl+Shift or Ctrl+Win with F9 does not match.
    return isKey(chosen, virtualKey) && held.set == chosen.modifiers && !held.win;
}

}  // namespace

std::vector<ModeKey> modeHotkeys(HotkeyMode mode, const ModeKeyChoice& keys) {
    std::vector<ModeKey> out;
    const auto add = [&out](int id, const ActivityKey& key, KeyAction action) {
        // A side button can be no hotkey, so it is skipped; the list may come out empty.
        if (!isSideButton(key.virtualKey))
            out.push_back({id, static_cast<unsigned>(key.virtualKey), key.modifiers, action});
    };
    if (mode == HotkeyMode::autoClick) {
        add(kHotkeyAutoClickToggle, keys.autoClick, KeyAction::toggleAutoClick);
    } else {
        add(kHotkeyRecordToggle, keys.record, KeyAction::toggleRecording);
        add(kHotkeyPlaybackToggle, keys.replay, KeyAction::togglePlayback);
    }
    return out;
}

bool modeHasSideButton(HotkeyMode mode, const ModeKeyChoice& keys) {
    if (mode == HotkeyMode::autoClick) return isSideButton(keys.autoClick.virtualKey);
    return isSideButton(keys.record.virtualKey) || isSideButton(keys.replay.virtualKey);
}

KeyAction ModeKeyRecognizer::actionOf(unsigned virtualKey, HeldModifiers held) const {
    const ModeKeyChoice& keys = state_.keys;
    if (state_.mode == HotkeyMode::autoClick) {
        if (!isKey(keys.autoClick, virtualKey)) return KeyAction::none;
        // The stop works whatever modifiers are held: the clicker may hold them itself.
        if (state_.autoClicking) return KeyAction::stopAutoClick;
        // Starting the clicker needs the exact modifiers; stopping it needs only the key.
        return matchesExactly(keys.autoClick, virtualKey, held) ? KeyAction::toggleAutoClick : KeyAction::none;
    }
    // The replay key is checked before the record key.
    if (isKey(keys.replay, virtualKey)) {
        if (state_.playing) return KeyAction::stopPlayback;
        return matchesExactly(keys.replay, virtualKey, held) ? KeyAction::togglePlayback : KeyAction::none;
    }
    // Recording has no separate stop: it toggles only with the exact modifiers.
    if (matchesExactly(keys.record, virtualKey, held)) return KeyAction::toggleRecording;
    return KeyAction::none;
}

void ModeKeyRecognizer::alreadyDown(unsigned virtualKey) {
    // Duplicates are skipped, so a single release removes the key.
    if (std::ranges::find(swallowing_, virtualKey) == swallowing_.end()) swallowing_.push_back(virtualKey);
}

ModeKeyRecognizer::Answer ModeKeyRecognizer::onKey(unsigned virtualKey, bool press, bool own, HeldModifiers held) {
    // The program's own input is neither acted on nor swallowed.
    if (own) return {};
    const auto swallowing = std::ranges::find(swallowing_, virtualKey);
    if (!press) {
        if (swallowing == swallowing_.end()) return {};
        swallowing_.erase(swallowing);
        // A keyboard key's release passes so the system sees it up. A side button's release is
        // swallowed like its press. The last flag reports whether nothing is held any more.
        return {KeyAction::none, isSideButton(static_cast<int>(virtualKey)), swallowing_.empty()};
    }
    // Repeats of a held key are swallowed without a new action.
    if (swallowing != swallowing_.end()) return {KeyAction::none, true, false};  // an auto-repeat
    const KeyAction action = actionOf(virtualKey, held);
    if (action == KeyAction::none) return {};
    // For example, with the clicker running and F6 chosen, an F6 press gives stopAutoClick and F6
    // is kept here. Its repeats are then swallowed, and its release empties the list and reports
    // the release.
    swallowing_.push_back(virtualKey);
    return {action, true, false};
}

}  // namespace vorsk
