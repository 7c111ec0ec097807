/*
 * Keeps three flags in step with what the ports actually hold and changes them only from the
 * ports' results. sync does the core work: side buttons first, then either the keyboard hook or
 * the hotkeys. renew and resume both end in sync. While released_ is set, sync and renew do
 * nothing.
 */
#include "hotkeys/mode_key_policy.h"

namespace vorsk {

void ModeKeyPolicy::registerHotkeys(const ModeKeysState& state) {
    if (registered_) return;
    registered_ = true;
    // Marked as registered even when the system refuses some keys; a refusal is not retried until
    // the next renew.
    for (const ModeKey& key : modeHotkeys(state.mode, state.keys)) ports_.registerHotkey(key);
}

void ModeKeyPolicy::letGo() {
    ports_.unregisterHotkeys();
    registered_ = false;
    if (keysHooked_) ports_.detachKeys();
    keysHooked_ = false;
    if (sideButtonsHooked_) ports_.detachSideButtons();
    sideButtonsHooked_ = false;
}

void ModeKeyPolicy::sync(const ModeKeysState& state) {
    if (released_) return;
    if (modeHasSideButton(state.mode, state.keys)) {
        if (sideButtonsHooked_) {
            ports_.updateSideButtons(state);
        } else {
            sideButtonsHooked_ = ports_.attachSideButtons(state);
        }
    } else if (sideButtonsHooked_) {
        ports_.detachSideButtons();
        sideButtonsHooked_ = false;
    }
    // The hook gets the new state before the decision. A key it still holds keeps it in even after
    // the activity has ended.
    const bool holding = keysHooked_ && ports_.updateKeys(state);
    if (state.activityRunning() || holding) {
        if (keysHooked_) return;
        keysHooked_ = ports_.attachKeys(state);
        // The hook could not be installed, so the hotkeys are kept.
        if (!keysHooked_) {
            registerHotkeys(state);
            return;
        }
        // The hotkeys go only once the hook is in, so no press falls between the two.
        ports_.unregisterHotkeys();
        registered_ = false;
        return;
    }
    registerHotkeys(state);
    // Hotkeys come back before the hook goes.
    if (keysHooked_) ports_.detachKeys();
    keysHooked_ = false;
}

void ModeKeyPolicy::renew(const ModeKeysState& state) {
    if (released_) return;
    // The hooks stay (a key they hold keeps being swallowed) and take the new state in sync.
    ports_.unregisterHotkeys();
    registered_ = false;
    sync(state);
}

void ModeKeyPolicy::release() {
    released_ = true;
    letGo();
}

void ModeKeyPolicy::resume(const ModeKeysState& state) {
    released_ = false;
    sync(state);
}

}  // namespace vorsk
