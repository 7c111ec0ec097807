// The modal dialog "设置", where the user chooses the keys that start and stop recording, replay and
// the auto-clicker: a key-capture box for each (a keyboard key with modifiers, or a mouse side
// button pressed over the box), the reason a key is refused beside its box, and the buttons "确定",
// "取消" and "恢复默认". Laid out from 96-DPI places at the dialog's DPI in the message font.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "settings/activity_key_check_win.h"
#include "settings/settings.h"
#include "settings/settings_dialog_ids.h"

namespace vorsk {

// What the dialog asks of the program while it is open. Every member may be empty.
struct SettingsDialogHost {
    // Called before the dialog shows: the program lets go of its own hotkeys and hooks for the
    // activity keys, so that they can be chosen again (and F8 or a side button reaches the boxes).
    std::function<void()> releaseKeys;
    // Called once the dialog has closed, whatever the outcome.
    std::function<void()> restoreKeys;
    // Whether another program holds a key; empty: hotkeyHeldElsewhere on the dialog's window.
    KeyHeldCheck heldByAnotherProgram;
};

// Shows the dialog modal to `owner` with the keys of `current`. Returns `current` with the keys the
// dialog shows once the user pressed "确定" and every key was accepted; nullopt for "取消", Esc or
// the close box. A refused key keeps the dialog open with its reason beside its box.
std::optional<Settings> showSettingsDialog(HWND owner, const Settings& current, const SettingsDialogHost& host);

}  // namespace vorsk
