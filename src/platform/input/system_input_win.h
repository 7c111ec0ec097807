// Synthetic input through the system: cursor moves, mouse buttons, the wheel, keys. Stateless and
// callable from any thread.
#pragma once

#include <atomic>
#include <memory>
#include <span>

#include "input/input_sink.h"

namespace vorsk {

// Each returns how many of the events it sends the system took, and takes `sent` that count.
// Puts the cursor at absolute screen coordinates (no input event is generated; one when it went).
int moveCursor(int x, int y);
// Button 1 left, 2 right, 3 middle, 4 and 5 the side buttons (XBUTTON1, XBUTTON2); action 1 click (down and up in one uninterrupted batch), 3 down,
// 4 up. Other codes send nothing.
int mouseButton(int button, int action);
int turnWheel(int distance);
int turnHorizontalWheel(int distance);
// Action 1 down, 2 up; anything else is a press: down, the calling thread's pending messages
// processed, up. Every key event carries its scan code and, where due, the extended-key flag.
int strikeKey(int virtualKey, int action);
// How many events mouseButton and strikeKey send for an action (0 for codes that send nothing).
int eventsOfMouseButton(int button, int action);
int eventsOfKeyStrike(int action);
// One SendInput of every key down in order and every key up in reverse order; returns how many of
// the 2n events the system accepted (0 for no keys).
int strikeKeyCombination(std::span<const int> keys);

// Readies the calling thread for sending input before its first event is due: its message queue
// and, under Wine, the thread's own display connection, which a thread otherwise opens at its
// first input (tens of milliseconds on a loaded machine, during which a stop could not overtake
// that input). Sends nothing.
void prepareInputThread();

// Counts what the system took and refused, from any thread.
class SystemInput final : public InputSink {
public:
    void moveCursor(int x, int y) override { tally(1, vorsk::moveCursor(x, y)); }
    void mouseButton(int button, int action) override {
        tally(eventsOfMouseButton(button, action), vorsk::mouseButton(button, action));
    }
    void turnWheel(int distance) override { tally(1, vorsk::turnWheel(distance)); }
    void turnHorizontalWheel(int distance) override { tally(1, vorsk::turnHorizontalWheel(distance)); }
    void strikeKey(int virtualKey, int action) override {
        tally(eventsOfKeyStrike(action), vorsk::strikeKey(virtualKey, action));
    }
    int strikeKeyCombination(std::span<const int> keys) override {
        const int accepted = vorsk::strikeKeyCombination(keys);
        tally(2 * static_cast<int>(keys.size()), accepted);
        return accepted;
    }
    bool keyIsDown(int virtualKey) override;
    DeliveryTally delivered() const override { return {accepted_.load(), refused_.load()}; }

private:
    void tally(int sent, int accepted);

    std::atomic<std::uint64_t> accepted_{0};
    std::atomic<std::uint64_t> refused_{0};
};

// Where a feature sends its input: the sink a test gives, else the system's input, kept here.
class InputOrSystem {
public:
    explicit InputOrSystem(InputSink* given)
        : own_(given ? nullptr : std::make_unique<SystemInput>()), sink_(given ? *given : *own_) {}
    InputSink& get() const { return sink_; }

private:
    std::unique_ptr<SystemInput> own_;
    InputSink& sink_;
};

}  // namespace vorsk
