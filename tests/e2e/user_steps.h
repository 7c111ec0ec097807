// Steps several scenarios take: an outside probe that sees the replayed input, a recording placed
// as an earlier run saved it and its row selected, a pick from a popup menu, the editor's save and
// its result box, a notice with a given text.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "harness.h"
#include "recordings/recorded_event.h"

namespace e2e {

using Lines = std::vector<std::string>;

// The probe's window (bench/vorsk_probe.exe), away from Vorsk's; its low-level hooks see the whole
// desktop's input. It logs to "probe.log" in the run directory.
class Probe {
public:
    static constexpr int kX = 560, kY = 420, kWidth = 320, kHeight = 240;
    static constexpr int kCenterX = kX + kWidth / 2, kCenterY = kY + kHeight / 2;

    explicit Probe(Session& s, const std::vector<std::string>& options = {});
    bool ready() const { return ready_; }

    Lines lines() const;
    // Injected input the hooks saw, in order: "KEYDOWN 124", "LBUTTONDOWN 560 420".
    Lines injected() const;
    // Every input sent before it has reached the hooks once this returns true. F9 is bound to
    // nothing in record/replay mode.
    bool settle();

private:
    Session& s_;
    std::string log_;
    bool ready_ = false;
};

// A recording saved by an earlier run under `name`, the only row of a new index.
void placeRecording(Session& s, const std::string& name, const std::vector<vorsk::RecordedEvent>& events);

// Clicks the first row of the recording list, as a user selects it, and waits until it is selected.
::testing::AssertionResult selectFirstRecording(Session& s);

// Downs minus ups per key ("124") and button ("L") among the probe's injected input; only what is
// left down.
std::map<std::string, int> heldAfter(const Lines& injected);

// Right-clicks at (x, y), picks item `index` of the `itemCount` items of the popup menu that
// opens, and waits for the menu to close. The menu is taken as `itemCount` slots of equal height,
// a separator counted as one: being thinner than an item, it moves each item by less than a slot.
::testing::AssertionResult pickMenuItem(Session& s, int x, int y, int index, int itemCount);

// Clicks "保存" in the editor window with this title, checks that the result box ("信息：") says
// `expected`, and closes the box.
::testing::AssertionResult saveInEditor(Session& s, const std::string& editorTitle, const std::string& expected);

// Whether a top-level window with this title is up and shows `text`.
bool boxShows(Session& s, const std::string& title, const std::string& text);

}  // namespace e2e
