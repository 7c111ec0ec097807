// The main window's option controls bound to the settings model, in one table: which control
// shows which option, and how its text is read and tidied. The features read the model, never a
// control.
#pragma once

#include <windows.h>

#include <string>

#include "settings/settings.h"
#include "shell/main_controls_win.h"

namespace vorsk {

// What the auto-click key box shows for the option: "Ctrl键 + A键", "" for none.
std::string clickKeyText(const KeyCombination& key);

// Puts every bound option into its control (the key box included).
void showSettings(const MainControls& controls, const Settings& settings);

// A control's notification (BN_CLICKED, EN_CHANGE): reads the control it names into `settings`.
// True when an option changed.
bool takeSetting(const MainControls& controls, int controlId, int notification, Settings& settings);

}  // namespace vorsk
