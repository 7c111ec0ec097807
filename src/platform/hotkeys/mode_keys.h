// The keys of the current mode: the auto-click key (F8 unless the user chose another) in auto-click
// mode; the record key (F8) and the replay key (F4) in record/replay mode. With nothing running
// they are hotkeys registered on the main window, with the modifiers chosen with them; a mouse side
// button is no hotkey and is always recognised in the input hook. While the auto-clicker or a
// replay runs they are recognised in the input hook instead: a registered hotkey fires for the
// program's own keys too and takes the key from the window it was meant for (a replayed Ctrl+F4
// would stop the replay and never close its tab), while the hook can tell the program's own input
// by its tag and let it through. The stop of the running activity works whatever modifiers are
// held (the replay or the clicker may hold them itself); otherwise a key acts only with exactly its
// chosen modifiers held, as a registered hotkey does.
#pragma once

#include <vector>

#include "keys/activity_key.h"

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

// The keys the user chose for the three activities; F8, F4 and F8 unless chosen otherwise.
struct ModeKeyChoice {
    ActivityKey record{static_cast<int>(kVirtualKeyF8)};
    ActivityKey replay{static_cast<int>(kVirtualKeyF4)};
    ActivityKey autoClick{static_cast<int>(kVirtualKeyF8)};
    friend bool operator==(const ModeKeyChoice&, const ModeKeyChoice&) = default;
};

struct ModeKey {
    int id = 0;
    unsigned virtualKey = 0;
    Modifiers modifiers = Modifiers::none;
    KeyAction action = KeyAction::none;
    friend bool operator==(const ModeKey&, const ModeKey&) = default;
};
// The mode's keys as hotkeys; a side button is none (the input hook takes it).
std::vector<ModeKey> modeHotkeys(HotkeyMode mode, const ModeKeyChoice& keys = {});
// Whether a key of the mode is a side button: the input hook must then watch the mouse.
bool modeHasSideButton(HotkeyMode mode, const ModeKeyChoice& keys);

struct ModeKeysState {
    HotkeyMode mode = HotkeyMode::autoClick;
    bool autoClicking = false;
    bool playing = false;
    ModeKeyChoice keys;
    bool activityRunning() const { return autoClicking || playing; }
};

// The modifiers down as the system has them at a key event; Win counts as a modifier no chosen key
// holds.
struct HeldModifiers {
    Modifiers set = Modifiers::none;
    bool win = false;
    bool any() const { return set != Modifiers::none || win; }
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

    // `press`: a key-down (plain or system) or a side button's press; `own`: carries the program's
    // tag, and is let through untouched; `held`: the modifiers down as the system has them. A press
    // that is acted on is swallowed, and so are its auto-repeats until its release. A keyboard
    // key's release goes through (a lone release does nothing); a side button's release is
    // swallowed too, since one reaching a window is "Back" or "Forward" there.
    Answer onKey(unsigned virtualKey, bool press, bool own, HeldModifiers held);

    // A key of the mode that is down as the hook starts watching: its press was a hotkey (or came
    // before), so its auto-repeats are swallowed until its release instead of acting again.
    void alreadyDown(unsigned virtualKey);

    // Keys whose press was acted on and that are not released yet: the hook is still needed for
    // their auto-repeats.
    bool holdingKeys() const { return !swallowing_.empty(); }

private:
    KeyAction actionOf(unsigned virtualKey, HeldModifiers held) const;

    ModeKeysState state_;
    std::vector<unsigned> swallowing_;
};

}  // namespace vorsk
