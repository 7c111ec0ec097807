// The keys of the current mode: F8 in auto-click mode; F8 and F4 in record/replay mode. With
// nothing running they are hotkeys registered on the main window. While the auto-clicker or a
// replay runs they are recognised in the input hook instead: a registered hotkey fires for the
// program's own keys too and takes the key from the window it was meant for (a replayed Ctrl+F4
// would stop the replay and never close its tab), while the hook can tell the program's own input
// by its tag and let it through. The stop of the running activity works whatever modifiers are
// held (the replay or the clicker may hold them itself); the plain keys act only with no modifier
// held, as a hotkey registered without modifiers does.
#pragma once

#include <vector>

namespace vorsk {

// The hotkey ids of the main window.
enum HotkeyId : int {
    kHotkeyRecordToggle = 1,     // F8 in record/replay mode
    kHotkeyPlaybackToggle = 2,   // F4 in record/replay mode
    kHotkeyAutoClickToggle = 3,  // F8 in auto-click mode
};

inline constexpr unsigned kVirtualKeyF4 = 0x73, kVirtualKeyF8 = 0x77;

enum class HotkeyMode { autoClick, recordReplay };

// What a key of the mode asks the main window to do.
enum class KeyAction { none, toggleRecording, togglePlayback, stopPlayback, toggleAutoClick, stopAutoClick };

struct ModeKey {
    int id = 0;
    unsigned virtualKey = 0;
    KeyAction action = KeyAction::none;
    friend bool operator==(const ModeKey&, const ModeKey&) = default;
};
// The mode's keys as hotkeys registered without modifiers.
std::vector<ModeKey> modeHotkeys(HotkeyMode mode);

struct ModeKeysState {
    HotkeyMode mode = HotkeyMode::autoClick;
    bool autoClicking = false;
    bool playing = false;
    bool activityRunning() const { return autoClicking || playing; }
};

// The input hook's rule for the mode's keys, fed every keyboard event the hook sees.
class ModeKeyRecognizer {
public:
    struct Answer {
        KeyAction action = KeyAction::none;
        bool swallow = false;   // the event reaches no window
        bool released = false;  // the last key whose press was acted on came up
    };

    void setState(const ModeKeysState& state) { state_ = state; }
    const ModeKeysState& state() const { return state_; }

    // `press`: a key-down (plain or system); `own`: carries the program's tag, and is let through
    // untouched; `modifiersHeld`: Ctrl, Shift, Alt or Win is down as the system has it. A press
    // that is acted on is swallowed, and so are its auto-repeats until its release (which goes
    // through: a lone release does nothing).
    Answer onKey(unsigned virtualKey, bool press, bool own, bool modifiersHeld);

    // A key of the mode that is down as the hook starts watching: its press was a hotkey (or came
    // before), so its auto-repeats are swallowed until its release instead of acting again.
    void alreadyDown(unsigned virtualKey);

    // Keys whose press was acted on and that are not released yet: the hook is still needed for
    // their auto-repeats.
    bool holdingKeys() const { return !swallowing_.empty(); }

private:
    KeyAction actionOf(unsigned virtualKey, bool modifiersHeld) const;

    ModeKeysState state_;
    std::vector<unsigned> swallowing_;
};

}  // namespace vorsk
