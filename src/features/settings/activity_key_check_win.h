// The settings dialog's whole verdict on its three keys: the portable rules of activity_keys.h,
// then what only the system can tell: whether a key's captions fit its toggle in the message font,
// and whether another program holds it.
#pragma once

#include <windows.h>

#include <functional>

#include "settings/activity_keys.h"

namespace vorsk {

// recordToggleCaption, replayToggleCaption or autoClickToggleCaption.
using ToggleCaption = std::string (*)(const ActivityKey& key, bool running);

// Whether another program holds `key` as a hotkey.
using KeyHeldCheck = std::function<bool(const ActivityKey&)>;

// Whether registering `key` as a hotkey of `window` fails (it is released again at once): another
// program holds it, or the system will not take it; either way the key would not work. The mouse's
// side buttons are no hotkeys and never held.
bool hotkeyHeldElsewhere(HWND window, const ActivityKey& key);

// Whether both captions (idle and running) that `caption` makes for `key` fit a button
// `buttonWidth` 96-DPI pixels wide on kToggleCaptionLines lines, at 96 and at 144 DPI.
bool toggleCaptionsFit(const ActivityKey& key, ToggleCaption caption, int buttonWidth);

// checkActivityKeys; then, for each key that passed, kKeyTooLongText when its toggle's captions do
// not fit, else keyTakenText when `held` says another program holds it.
ActivityKeysVerdict checkChosenKeys(const ActivityKey& record, const ActivityKey& replay, const ActivityKey& autoClick,
                                    const KeyHeldCheck& held);

}  // namespace vorsk
