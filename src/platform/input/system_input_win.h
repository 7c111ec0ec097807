// Synthetic input through the system: cursor moves, mouse buttons, the wheel, keys. Stateless and
// callable from any thread.
#pragma once

#include <span>

#include "input/input_sink.h"

namespace vorsk {

// Puts the cursor at absolute screen coordinates (no input event is generated).
void moveCursor(int x, int y);
// Button 1 left, 2 right, 3 middle; action 1 click (down and up in one uninterrupted batch), 3 down,
// 4 up. Other codes send nothing.
void mouseButton(int button, int action);
void turnWheel(int distance);
// Action 1 down, 2 up; anything else is a press: down, the calling thread's pending messages
// processed, up. Every key event carries its scan code and, where due, the extended-key flag.
void strikeKey(int virtualKey, int action);
// One SendInput of every key down in order and every key up in reverse order; returns how many of
// the 2n events the system accepted (0 for no keys).
int strikeKeyCombination(std::span<const int> keys);

// Readies the calling thread for sending input before its first event is due: its message queue
// and, under Wine, the thread's own display connection, which a thread otherwise opens at its
// first input (tens of milliseconds on a loaded machine, during which a stop could not overtake
// that input). Sends nothing.
void prepareInputThread();

class SystemInput final : public InputSink {
public:
    void moveCursor(int x, int y) override { vorsk::moveCursor(x, y); }
    void mouseButton(int button, int action) override { vorsk::mouseButton(button, action); }
    void turnWheel(int distance) override { vorsk::turnWheel(distance); }
    void strikeKey(int virtualKey, int action) override { vorsk::strikeKey(virtualKey, action); }
    int strikeKeyCombination(std::span<const int> keys) override { return vorsk::strikeKeyCombination(keys); }
    bool keyIsDown(int virtualKey) override;
};

}  // namespace vorsk
