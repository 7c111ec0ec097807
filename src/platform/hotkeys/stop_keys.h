// Stop keys that work whatever modifiers are down. A hotkey registered without modifiers does not
// fire while Ctrl, Shift, Alt or Win is held, and a replay or an auto-clicker may hold them itself;
// so while an activity runs, its key with every combination of those modifiers stops it too. Only
// for that time: the plain key alone starts it.
#pragma once

#include <vector>

namespace vorsk {

// The hotkey ids of the main window.
enum HotkeyId : int {
    kHotkeyRecordToggle = 1,     // F8 in record/replay mode
    kHotkeyPlaybackToggle = 2,   // F4 in record/replay mode
    kHotkeyAutoClickToggle = 3,  // F8 in auto-click mode
};

// RegisterHotKey's modifier flags and the keys, as the system numbers them.
inline constexpr unsigned kModAlt = 0x1, kModControl = 0x2, kModShift = 0x4, kModWin = 0x8;
inline constexpr unsigned kVirtualKeyF4 = 0x73, kVirtualKeyF8 = 0x77;

enum class HotkeyMode { autoClick, recordReplay };
enum class StopTarget { autoClicker, player };

struct StopKey {
    int id = 0;
    unsigned modifiers = 0;
    unsigned virtualKey = 0;
    StopTarget target = StopTarget::player;
    friend bool operator==(const StopKey&, const StopKey&) = default;
};

// The stop keys the main window should hold now: F8 with each of the 15 modifier combinations
// while the auto-clicker runs in auto-click mode, F4 likewise while a replay runs in record/replay
// mode (the mode decides which plain keys exist; these follow it). Their ids start at
// kStopKeyIdBase, clear of the mode hotkeys' ids.
inline constexpr int kStopKeyIdBase = 0x100;
std::vector<StopKey> stopKeysWanted(HotkeyMode mode, bool autoClicking, bool playing);

}  // namespace vorsk
