// "回放或连点时，动鼠标或按键就停止": whether the user has taken over while a replay or the
// clicker runs, decided from the events the input hook sees.
//
// Stops: a press of a key that is none of the current mode's keys, a mouse button's press, a turn
// of either wheel, and the cursor more than kCursorSlackPixels away, along either axis, from every
// point where the program last put it or found it. Never stops: input carrying the program's tag;
// the mode's keys (they start and stop what they always do) and the modifiers chosen with them;
// releases; auto-repeats (a press of a key already down); keys that were down as the run began.
//
// The program's own cursor moves: on Windows they carry the tag; Wine may report them without it,
// and the hook may report one after the program has moved on. So each point the program moves the
// cursor to is kept until the hook reports the cursor there (or the program has moved it many times
// since), and a move near any point kept is the program's.
//
// Not thread-safe: the hook thread feeds the events, the replay or ticker thread reports its moves,
// and the owner serialises the two.
#pragma once

#include <bitset>
#include <cstdint>
#include <deque>

#include "hotkeys/mode_keys.h"
#include "input/input_hook_procedure.h"
#include "input/screen_geometry.h"

namespace vorsk {

// Jitter a resting hand or a sensor gives, and the rounding of absolute coordinates in sent input.
inline constexpr std::int32_t kCursorSlackPixels = 8;

class UserInputStop {
public:
    // `cursor`: where the cursor is as the run begins.
    UserInputStop(HotkeyMode mode, const ModeKeyChoice& keys, ScreenPoint cursor);

    // The user switched modes (switching stops nothing) or chose other keys.
    void setModeKeys(HotkeyMode mode, const ModeKeyChoice& keys);
    // A key down as the run begins, named as the hook names it (left and right Shift, Ctrl and Alt
    // apart): its auto-repeats and its release do not stop the run.
    void keyAlreadyDown(std::uint32_t virtualKey);
    // The program moves the cursor to `point` (told before it sends the move).
    void cursorPlaced(ScreenPoint point);

    // Whether this event is the user taking over: true for the first such event only; every event
    // after it answers false, since the stop is on its way.
    bool key(const HookedKey& event);
    bool mouse(const HookedMouse& event);
    bool stopped() const { return stopped_; }

private:
    bool stopsAtKey(const HookedKey& event);
    bool stopsAtMouse(const HookedMouse& event);
    bool isModeKey(std::uint32_t virtualKey) const;
    bool isModeModifier(std::uint32_t virtualKey) const;
    // Whether the cursor reported at `point` is where the program put or found it; the points kept
    // before the one it matches are let go.
    bool programsCursor(ScreenPoint point);

    HotkeyMode mode_;
    ModeKeyChoice keys_;
    std::bitset<256> down_;
    // Oldest first: where the program last saw the cursor, then the moves it has not seen arrive.
    std::deque<ScreenPoint> placed_;
    bool stopped_ = false;
};

}  // namespace vorsk
