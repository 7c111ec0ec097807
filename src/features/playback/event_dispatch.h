// Turning a recorded event back into input, and remembering what the replay holds down so that a
// stop or the end of a replay leaves no key or mouse button pressed.
#pragma once

#include <vector>

#include "input/input_sink.h"
#include "recordings/recorded_event.h"

namespace vorsk {

// What one event becomes. Mouse codes count only for source 1, key codes only for source 2; every
// other pair (X buttons, system keys, the horizontal wheel, unknown codes) is skipped.
struct DispatchAction {
    enum Kind { none, move, buttonDown, buttonUp, wheel, keyDown, keyUp };
    Kind kind = none;
    int code = 0;  // button (1 left, 2 right, 3 middle) or virtual key
};
DispatchAction dispatchActionOf(const RecordedEvent& event);

// Keys and buttons pressed and not yet released, in the order of their first press.
class HeldInputs {
public:
    void pressed(bool key, int code);
    void released(bool key, int code);
    // Sends the ups of everything held, latest press first, and forgets them.
    void releaseAll(InputSink& input);
    bool empty() const { return held_.empty(); }

private:
    struct Held {
        bool key;
        int code;
        bool operator==(const Held&) const = default;
    };
    std::vector<Held> held_;
};

// Sends events to an input sink and keeps the HeldInputs.
class EventDispatcher {
public:
    explicit EventDispatcher(InputSink& input) : input_(input) {}
    void dispatch(const RecordedEvent& event);
    void releaseHeld() { held_.releaseAll(input_); }
    const HeldInputs& held() const { return held_; }

private:
    InputSink& input_;
    HeldInputs held_;
};

}  // namespace vorsk
