// Every option the user sets, as one value: what the main window shows, what Vorsk.ini keeps
// (settings_file.h) and what two running copies merge. A default-constructed Settings is the main
// window as it first opens.
//
// Adding an option: a member here with its default, one row in the file's field table
// (settings_file.cpp), one row in docs/SETTINGS.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hotkeys/mode_keys.h"
#include "input/screen_geometry.h"
#include "keys/activity_key.h"
#include "keys/modifiers.h"

namespace vorsk {

// What the auto-clicker strikes: one of the three mouse buttons, or the key combination.
enum class ClickSource { left, middle, right, key };

// The auto-click key box: the main key (0 for none: the box is empty, or a capture held only
// modifiers) and the modifiers held with it. The box shows keyComboText(virtualKey, modifiers).
struct KeyCombination {
    int virtualKey = 0;
    Modifiers modifiers = Modifiers::none;
    friend bool operator==(const KeyCombination&, const KeyCombination&) = default;
};

// The main window's top-left corner on the virtual screen.
struct WindowPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const WindowPosition&, const WindowPosition&) = default;
};

struct Settings {
    HotkeyMode mode = HotkeyMode::autoClick;
    std::optional<WindowPosition> windowPosition;  // none: the window opens at 50, 50

    // Auto-click page.
    ClickSource clickSource = ClickSource::left;
    KeyCombination clickKey;
    // The interval box as a number: always a value the box's tidying leaves (intervalSecondsOf),
    // so that its text (decimalBoxText in common/number_text.h) reads back to the same float.
    float intervalSeconds = 0.01f;
    bool clickAtPoint = false;  // move the cursor to clickPoint before every click
    ScreenPoint clickPoint;
    bool stopAfterClicks = false;  // stop once clickLimit ticks went out
    std::int32_t clickLimit = 0;   // 0 shows an empty box

    // Record/replay page.
    std::int32_t replayCount = 1;  // 0 shows an empty box
    bool endless = false;
    bool randomExtra = false;
    // The random-extra bounds are kept as typed: their boxes are never tidied.
    std::string randomMinText = "0.01";
    std::string randomMaxText = "0.10";
    double replaySpeed = 1.0;  // replaySpeedValid (playback/replay_speed.h)

    // A replay or the clicker stops at the user's own input (hotkeys/user_input_stop.h).
    bool stopOnUserInput = false;

    // The activities' keys.
    ActivityKey recordKey{static_cast<int>(kVirtualKeyF8)};
    ActivityKey replayKey{static_cast<int>(kVirtualKeyF4)};
    ActivityKey autoClickKey{static_cast<int>(kVirtualKeyF8)};

    friend bool operator==(const Settings&, const Settings&) = default;
};

// The interval a text in the interval box stands for, taken as the box's tidying takes it: single
// precision, six significant digits; 0 for a text without a number.
float intervalSecondsOf(std::string_view boxText);

}  // namespace vorsk
