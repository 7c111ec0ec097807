// One tick of the auto-clicker: what it sends for the options it finds in its controls.
#pragma once

#include <optional>
#include <string_view>

#include "autoclick/click_limit.h"
#include "input/input_sink.h"
#include "input/screen_geometry.h"

namespace vorsk {

// The auto-click page's options as read at a tick.
struct AutoClickOptions {
    bool keyboardChecked = false;  // 单选框_鼠标连点_键盘按键
    std::string_view keyText;      // 编辑框_鼠标连点_键盘按键
    bool leftChecked = true;       // 单选框_鼠标连点_鼠标左键
    bool middleChecked = false;    // 单选框_鼠标连点_鼠标中键
    bool rightChecked = false;     // 单选框_鼠标连点_鼠标右键
    std::optional<ScreenPoint> point = std::nullopt;  // a mouse click goes there first (the cursor is moved)
};

// The button a mouse tick clicks: left, else middle, else right, else left.
int autoClickButton(bool leftChecked, bool middleChecked, bool rightChecked);

// Keyboard checked: one key name is pressed with strikeKey, two or more are struck together with
// strikeKeyCombination, an empty key text sends nothing. Otherwise the chosen button is clicked,
// at the point when there is one.
void autoClickTick(InputSink& input, const AutoClickOptions& options);

// As above while `limit` lets the tick go out; true once its last tick has gone out (or none may),
// and the ticker stops.
bool autoClickTick(InputSink& input, const AutoClickOptions& options, ClickLimit& limit);

}  // namespace vorsk
