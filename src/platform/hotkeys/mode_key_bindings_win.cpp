/*
 * Connects ModeKeyPolicy's ports to the system. Hotkeys go through the shared HotkeyTable. Two
 * ModeKeyHook procedures, one for keyboard keys and one for side buttons, sit in their own slots
 * on the input-hook thread. State changes for them go through hooks_.call, and the attached flags
 * ensure a detach happens only for a slot this object attached.
 */
#include "hotkeys/mode_key_bindings_win.h"

#include <utility>

namespace vorsk {

ModeKeyBindings::ModeKeyBindings(HotkeyTable& hotkeys, InputHookThread& hooks, HWND window, UINT message,
                                 std::function<void(KeyAction)> onKey)
    : hotkeys_(hotkeys), hooks_(hooks), onKey_(std::move(onKey)), keyHook_(window, message), sideButtonHook_(window, message) {
    hotkeys_.setWindow(window);
}

ModeKeyBindings::~ModeKeyBindings() {
    // The procedures are this object's: no hook call may reach them once it is gone.
    detachKeys();
    detachSideButtons();
}

void ModeKeyBindings::registerHotkey(const ModeKey& key) {
    // The handler captures `this` and the action chosen at registration. A later change of keys
    // therefore needs the hotkeys registered again.
    hotkeys_.add(key.id, key.modifiers, key.virtualKey, [this, action = key.action] { onKey_(action); });
}

void ModeKeyBindings::unregisterHotkeys() { hotkeys_.clear(); }

bool ModeKeyBindings::attachKeys(const ModeKeysState& state) {
    keyHook_.setState(state);  // before the hook is in: its first call finds the state
    // Attached with the other HookKinds flag set than the side-button procedure.
    keysAttached_ = hooks_.attach(HookSlot::activityKeys, keyHook_, HookKinds{false, true});
    return keysAttached_;
}

bool ModeKeyBindings::updateKeys(const ModeKeysState& state) {
    bool holding = false;
    hooks_.call([&] {
        keyHook_.setState(state);
        // Read inside the same call, so the answer already reflects the new state.
        holding = keyHook_.holdingKeys();
    });
    return holding;
}

void ModeKeyBindings::detachKeys() {
    if (keysAttached_) hooks_.detach(HookSlot::activityKeys);
    keysAttached_ = false;
}

bool ModeKeyBindings::attachSideButtons(const ModeKeysState& state) {
    sideButtonHook_.setState(state);
    sideButtonsAttached_ = hooks_.attach(HookSlot::sideButtons, sideButtonHook_, HookKinds{true, false});
    return sideButtonsAttached_;
}

void ModeKeyBindings::updateSideButtons(const ModeKeysState& state) {
    hooks_.call([&] { sideButtonHook_.setState(state); });
}

void ModeKeyBindings::detachSideButtons() {
    if (sideButtonsAttached_) hooks_.detach(HookSlot::sideButtons);
    sideButtonsAttached_ = false;
}

}  // namespace vorsk
