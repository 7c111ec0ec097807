// The system's side of the mode's keys (ModeKeyPorts): hotkeys registered on the main window, and
// the keyboard's and the side buttons' procedures on the input-hook thread.
#pragma once

#include <windows.h>

#include <functional>

#include "hotkeys/hotkey_table_win.h"
#include "hotkeys/mode_key_hook_win.h"
#include "hotkeys/mode_key_policy.h"
#include "input/input_hook_thread_win.h"

namespace vorsk {

class ModeKeyBindings final : public ModeKeyPorts {
public:
    // Hotkeys go to `hotkeys` (registered on `window`) and run `onKey` with their action; the
    // hook's procedures post `message` to `window` (ModeKeyHook). Both outlive this object.
    ModeKeyBindings(HotkeyTable& hotkeys, InputHookThread& hooks, HWND window, UINT message,
                    std::function<void(KeyAction)> onKey);
    ~ModeKeyBindings() override;
    ModeKeyBindings(const ModeKeyBindings&) = delete;
    ModeKeyBindings& operator=(const ModeKeyBindings&) = delete;

    void registerHotkey(const ModeKey& key) override;
    void unregisterHotkeys() override;
    bool attachKeys(const ModeKeysState& state) override;
    bool updateKeys(const ModeKeysState& state) override;
    void detachKeys() override;
    bool attachSideButtons(const ModeKeysState& state) override;
    void updateSideButtons(const ModeKeysState& state) override;
    void detachSideButtons() override;

private:
    HotkeyTable& hotkeys_;
    InputHookThread& hooks_;
    std::function<void(KeyAction)> onKey_;
    ModeKeyHook keyHook_;
    ModeKeyHook sideButtonHook_;
    bool keysAttached_ = false;
    bool sideButtonsAttached_ = false;
};

}  // namespace vorsk
