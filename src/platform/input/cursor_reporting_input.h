// An input sink that tells where the program puts the cursor before it does: the safety stop
// must know the program's own moves, which Wine may report to the hooks without the program's tag.
#pragma once

#include <functional>
#include <span>
#include <utility>

#include "input/input_sink.h"

namespace vorsk {

class CursorReportingInput final : public InputSink {
public:
    // `placed` is called on the sending thread, before each move.
    CursorReportingInput(InputSink& inner, std::function<void(int x, int y)> placed)
        : inner_(inner), placed_(std::move(placed)) {}

    void moveCursor(int x, int y) override {
        if (placed_) placed_(x, y);
        inner_.moveCursor(x, y);
    }
    void mouseButton(int button, int action) override { inner_.mouseButton(button, action); }
    void turnWheel(int distance) override { inner_.turnWheel(distance); }
    void turnHorizontalWheel(int distance) override { inner_.turnHorizontalWheel(distance); }
    void strikeKey(int virtualKey, int action) override { inner_.strikeKey(virtualKey, action); }
    int strikeKeyCombination(std::span<const int> keys) override { return inner_.strikeKeyCombination(keys); }
    bool keyIsDown(int virtualKey) override { return inner_.keyIsDown(virtualKey); }
    DeliveryTally delivered() const override { return inner_.delivered(); }

private:
    InputSink& inner_;
    std::function<void(int, int)> placed_;
};

}  // namespace vorsk
