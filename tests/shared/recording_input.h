// Test double of InputSink: writes each call as a line of text ("button 1 1", "combo 17 16 65").
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "input/input_sink.h"

namespace vorsk {

// Each override appends one line to calls: the method's word, followed by its arguments in order.
class RecordingInput final : public InputSink {
public:
    std::vector<std::string> calls;

    void moveCursor(int x, int y) override { record("move", {x, y}); }
    void mouseButton(int button, int action) override { record("button", {button, action}); }
    void turnWheel(int distance) override { record("wheel", {distance}); }
    void turnHorizontalWheel(int distance) override { record("hwheel", {distance}); }
    void strikeKey(int virtualKey, int action) override { record("key", {virtualKey, action}); }
    int strikeKeyCombination(std::span<const int> keys) override {
        record("combo", keys);
        // Reports twice the key count, so 3 keys give 6, whatever the keys are.
        return static_cast<int>(2 * keys.size());
    }

private:
    // An empty span leaves the bare word, as "combo" for no keys.
    void record(const char* what, std::span<const int> values) {
        std::string line = what;
        for (const int v : values) line += ' ' + std::to_string(v);
        calls.push_back(std::move(line));
    }
    // Lets the overrides pass brace lists. The span only lives for this call, which is enough
    // because record copies the values into the line.
    void record(const char* what, std::initializer_list<int> values) {
        record(what, std::span<const int>(values.begin(), values.size()));
    }
};

}  // namespace vorsk
