// Turning a recorded event back into input, and remembering what the replay holds down so that a
// stop or the end of a replay leaves no key or mouse button pressed.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "input/input_sink.h"
#include "recordings/recorded_event.h"

namespace vorsk {

// What one event becomes. Mouse codes count only for source 1, key codes only for source 2. Keys
// struck with Alt held (system keys) are sent as plain keys: the system makes them system keys
// again while Alt is down. A side button is the one the high word of mouseData names; a
// horizontal wheel turns by the signed high word of mouseData. Every other pair (a side-button
// event naming no side button, unknown codes) is skipped.
struct DispatchAction {
    enum Kind { none, move, buttonDown, buttonUp, wheel, horizontalWheel, keyDown, keyUp };
    Kind kind = none;
    int code = 0;  // button (1 left, 2 right, 3 middle, 4 and 5 side) or virtual key
    bool isPress() const;
    bool isRelease() const;
    bool isKey() const;
};
DispatchAction dispatchActionOf(const RecordedEvent& event);
// Sends what `action` (of `event`) says into `input`.
void sendAction(InputSink& input, const RecordedEvent& event, const DispatchAction& action);

// Keys and buttons pressed and not yet released, in the order of their first press.
class HeldInputs {
public:
    void pressed(bool key, int code);
    void released(bool key, int code);
    // pressed() or released() as the action says; other actions change nothing.
    void track(const DispatchAction& action);
    // Hands over everything held, in the same order, and holds nothing.
    HeldInputs takeAll();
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

// The replay's sends and its stop on two threads. A stop is carried out by the thread that asks
// for it: it releases what the replay holds itself, a press still going out included, so the keys
// come up without waiting for the replay's thread to wake or for a send under way to return (on a
// loaded machine either can take milliseconds). The replay's thread, back from a press that a
// stop overtook, waits until the stop's releases have gone out and then releases that key again
// only if the system has it down, which it has only when the stop's release reached the system
// before the press (a mouse button it releases always). Once stopped, no further event is sent.
class GuardedDispatcher {
public:
    explicit GuardedDispatcher(InputSink& input) : input_(input) {}
    // Replay thread: sends the event; false, sending nothing, once stopped.
    bool dispatch(const RecordedEvent& event);
    // Any thread: after it returns no event is sent and nothing the replay pressed is held.
    void stop();
    bool stopped() const;
    // Replay thread, at its end: releases what is still held.
    void releaseHeld();

private:
    InputSink& input_;
    mutable std::mutex mutex_;  // guards the bookkeeping only; nothing is sent while it is held
    std::condition_variable stopReleased_;
    bool stopped_ = false;
    bool stopReleaseSent_ = false;  // the stop's releases have all gone out
    HeldInputs held_;
};

}  // namespace vorsk
