// Which input stops a replay or the clicker when "回放或连点时，动鼠标或按键就停止" is chosen, and
// which does not: the program's own input, the mode's keys, releases, auto-repeats and the cursor
// moves the program made itself never do.
#include "hotkeys/user_input_stop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "input/input_tag.h"

namespace vorsk {
namespace {

// Left and right variants are separate codes, and either Ctrl counts as the Ctrl of a mode key, as
// the case with kRightCtrl shows.
constexpr std::uint32_t kF4 = 0x73, kF8 = 0x77, kF9 = 0x78, kA = 'A', kB = 'B', kEsc = 0x1B, kLeftCtrl = 0xA2,
                        kRightCtrl = 0xA3, kLeftShift = 0xA0, kLeftAlt = 0xA4, kLeftWin = 0x5B;
// Any key, button or move carrying this extra value is ignored, even a move thousands of pixels
// away.
constexpr std::uintptr_t kOwn = kOwnInputTag;

// One thing the rule is told, in the order it happens.
struct Step {
    // Only key and mouse steps answer whether to stop; placed, alreadyDown and mode just inform
    // the rule, and their answer is always taken as false.
    enum class Kind { key, mouse, placed, alreadyDown, mode } kind;
    // Only the field for the step's kind is filled; the others stay zeroed.
    HookedKey key{};
    HookedMouse mouse{};
    ScreenPoint point{};
    HotkeyMode mode{};
};

// `extra` is the event's extra-info value: 0 for input the user made, kOwn for input the program
// sent.
Step keyEvent(std::int32_t message, std::uint32_t vk, std::uintptr_t extra) {
    return {Step::Kind::key, HookedKey{message, vk, extra}};
}
Step down(std::uint32_t vk, std::uintptr_t extra = 0) { return keyEvent(0x100, vk, extra); }
Step up(std::uint32_t vk, std::uintptr_t extra = 0) { return keyEvent(0x101, vk, extra); }
// The system key-down and key-up messages, which a key struck with Alt held arrives as.
Step sysDown(std::uint32_t vk) { return keyEvent(0x104, vk, 0); }
Step sysUp(std::uint32_t vk) { return keyEvent(0x105, vk, 0); }
// Events default to 100, 100, the point where run() says the cursor was found, so a button press
// is never also a cursor move. `data` carries which side button was used, or the wheel amount.
Step mouseEvent(std::int32_t message, std::int32_t x = 100, std::int32_t y = 100, std::uint32_t data = 0,
                std::uintptr_t extra = 0) {
    Step step{Step::Kind::mouse};
    step.mouse = HookedMouse{message, x, y, data, extra};
    return step;
}
// An untagged move is judged by distance; a tagged one never stops.
Step move(std::int32_t x, std::int32_t y, std::uintptr_t extra = 0) { return mouseEvent(0x200, x, y, 0, extra); }
// Tells the rule the program itself put the cursor here, so a later untagged report of this point
// must not stop.
Step placed(std::int32_t x, std::int32_t y) {
    Step step{Step::Kind::placed};
    step.point = {x, y};
    return step;
}
// A key held when the run starts: its auto-repeats and release are ignored, and only a fresh press
// after a release stops.
Step alreadyDown(std::uint32_t vk) {
    Step step{Step::Kind::alreadyDown};
    step.key.virtualKey = vk;
    return step;
}
// Changes the mode mid-run while keeping the case's key choice.
Step modeNow(HotkeyMode mode) {
    Step step{Step::Kind::mode};
    step.mode = mode;
    return step;
}

constexpr std::int32_t kLeftDown = 0x201, kLeftUp = 0x202, kRightDown = 0x204, kRightUp = 0x205, kMiddleDown = 0x207,
                       kMiddleUp = 0x208, kWheel = 0x20A, kSideDown = 0x20B, kSideUp = 0x20C, kHWheel = 0x20E;
// Values the mouse data field carries to tell the two side buttons apart.
constexpr std::uint32_t kBack = 0x10000, kForward = 0x20000;

// Only the auto-click key is set; the others keep their defaults.
ModeKeyChoice withAutoClick(ActivityKey key) {
    ModeKeyChoice keys;
    keys.autoClick = key;
    return keys;
}
ModeKeyChoice withRecordReplay(ActivityKey record, ActivityKey replay) {
    ModeKeyChoice keys;
    keys.record = record;
    keys.replay = replay;
    return keys;
}

// With the default keys the cases treat F8 as the auto-click mode's key and F4 as a key of the
// record-and-replay mode.
constexpr HotkeyMode kClick = HotkeyMode::autoClick, kRecord = HotkeyMode::recordReplay;

struct Case {
    const char* what;
    std::vector<Step> steps;
    // An index into `steps`, which must be a key or mouse step, since other kinds never answer.
    int stopsAt;  // the step that answers "stop now"; -1 for none
    HotkeyMode mode = kClick;
    ModeKeyChoice keys = {};
};

// The rule starts with the cursor found at 100, 100 and the case's mode and keys. Each step must
// answer stop exactly when its index is stopsAt, so after the first stop every later input must
// answer false, even another key press.
void run(const Case& c) {
    UserInputStop rule(c.mode, c.keys, ScreenPoint{100, 100});
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        bool stop = false;
        switch (step.kind) {
            case Step::Kind::key: stop = rule.key(step.key); break;
            case Step::Kind::mouse: stop = rule.mouse(step.mouse); break;
            case Step::Kind::placed: rule.cursorPlaced(step.point); break;
            case Step::Kind::alreadyDown: rule.keyAlreadyDown(step.key.virtualKey); break;
            // Passes c.keys again, so only the mode changes.
            case Step::Kind::mode: rule.setModeKeys(step.mode, c.keys); break;
        }
        EXPECT_EQ(stop, static_cast<int>(i) == c.stopsAt) << c.what << ", step " << i;
    }
    // stopped() must stay true once the rule has answered stop, and must be false when no step
    // did.
    EXPECT_EQ(rule.stopped(), c.stopsAt >= 0) << c.what;
}

// A modifier on its own stops unless the mode's key is chosen with it; another mode's key stops as
// well, whether it is a key or a side button.
TEST(UserInputStop, KeysAndButtonsThatStop) {
    const Case cases[] = {
        {"a letter", {down(kA)}, 0},
        {"Esc", {down(kEsc)}, 0},
        {"a key struck with Alt held", {sysDown(kA)}, 0},
        {"Win", {down(kLeftWin)}, 0},
        {"a modifier no key of the mode holds", {down(kLeftCtrl)}, 0},
        {"another modifier than the chosen one", {down(kLeftShift)}, 0, kClick, withAutoClick({int(kF9), Modifiers::ctrl})},
        {"a key of the other mode", {down(kF4)}, 0},
        {"the left button", {mouseEvent(kLeftDown)}, 0},
        {"the right button", {mouseEvent(kRightDown)}, 0},
        {"the middle button", {mouseEvent(kMiddleDown)}, 0},
        {"a side button", {mouseEvent(kSideDown, 100, 100, kBack)}, 0},
        {"a side button that is the other mode's key", {mouseEvent(kSideDown, 100, 100, kForward)}, 0, kClick,
         withRecordReplay({int(kF8)}, {kVirtualKeySideForward})},
        {"the wheel", {mouseEvent(kWheel, 100, 100, 0xFF880000u)}, 0},
        {"the horizontal wheel", {mouseEvent(kHWheel, 100, 100, 0x00780000u)}, 0},
        {"a key down at the start, released and pressed again", {alreadyDown(kA), down(kA), up(kA), down(kA)}, 3},
        {"a key pressed after another's auto-repeats", {alreadyDown(kA), down(kA), down(kA), down(kB)}, 3},
        {"only the first stopping input answers", {down(kA), down(kB), mouseEvent(kLeftDown), move(900, 900)}, 0},
    };
    for (const auto& c : cases) run(c);
}

// Releases never stop, the mode's own keys and modifiers do not, and neither do messages the rule
// does not know.
TEST(UserInputStop, KeysAndButtonsThatDoNotStop) {
    const Case cases[] = {
        {"the program's own key", {down(kA, kOwn), up(kA, kOwn), keyEvent(0x104, kB, kOwn)}, -1},
        {"the program's own buttons and wheel",
         {mouseEvent(kLeftDown, 5, 5, 0, kOwn), mouseEvent(kWheel, 5, 5, 0, kOwn), mouseEvent(kSideDown, 5, 5, kBack, kOwn)}, -1},
        {"releases", {up(kA), sysUp(kLeftAlt), mouseEvent(kLeftUp), mouseEvent(kRightUp), mouseEvent(kMiddleUp),
                      mouseEvent(kSideUp, 100, 100, kBack)}, -1},
        {"keys down at the start and their auto-repeats",
         {alreadyDown(kA), alreadyDown(kLeftShift), down(kA), down(kA), down(kLeftShift), up(kA), up(kLeftShift)}, -1},
        {"the mode's key and its auto-repeats", {down(kF8), down(kF8), up(kF8)}, -1},
        {"the mode's key with its modifiers", {down(kLeftCtrl), down(kF9), up(kF9), down(kRightCtrl)}, -1, kClick,
         withAutoClick({int(kF9), Modifiers::ctrl})},
        {"record and replay keys in their mode", {down(kF8), down(kLeftAlt), down(kF4)}, -1, kRecord,
         withRecordReplay({int(kF8)}, {int(kF4), Modifiers::alt})},
        {"a side button that is the mode's key", {mouseEvent(kSideDown, 100, 100, kBack), mouseEvent(kSideUp, 100, 100, kBack)},
         -1, kClick, withAutoClick({kVirtualKeySideBack})},
        {"the other mode's key once the mode changed", {modeNow(kRecord), down(kF4)}, -1},
        {"messages no hook sends", {keyEvent(0x999, kA, 0), mouseEvent(0), mouseEvent(0x2A3)}, -1},
    };
    for (const auto& c : cases) run(c);
}

// The cursor: found at 100, 100; a move counts when it is more than 8 pixels off along either axis.
TEST(UserInputStop, CursorMoves) {
    std::vector<ScreenPoint> farther;
    // 65 points 20 pixels apart, one more than the 64 unreported placements the rule keeps.
    for (int i = 0; i <= 64; ++i) farther.push_back({1000 + 20 * i, 0});
    std::vector<Step> unreported;
    for (const ScreenPoint p : farther) unreported.push_back(placed(p.x, p.y));
    std::vector<Step> lastReported = unreported;
    // The step at index 65: the placement of 1000, 0 was dropped, so its untagged report counts as
    // the user's and stops.
    unreported.push_back(move(1000, 0));                   // the oldest was let go
    // The newest placement is still kept, so a report of it does not stop.
    lastReported.push_back(move(1000 + 20 * 64, 0));     // the latest is kept

    // Distance is measured from the reference point, not from the previous report: 104 and 108 are
    // within 8 of 100, but 112 is 12 off and stops. A tagged move resets the reference to where
    // the cursor arrived, and an untagged report that matches a placement within 8 pixels drops
    // every earlier placement.
    const Case cases[] = {
        {"within 8 pixels of where it was found", {move(108, 92), move(92, 108), move(100, 100)}, -1},
        {"9 pixels right", {move(109, 100)}, 0},
        {"9 pixels up", {move(100, 91)}, 0},
        {"9 pixels along both", {move(109, 109)}, 0},
        {"small moves that add up", {move(104, 100), move(108, 100), move(112, 100)}, 2},
        {"anywhere, carrying the program's tag", {move(5000, -5000, kOwn)}, -1},
        {"where the program put it, reported untagged", {placed(500, 500), move(500, 500), move(507, 493)}, -1},
        {"away from where the program put it", {placed(500, 500), move(500, 500, kOwn), move(100, 100)}, 2},
        {"untagged reports that come after the program moved on",
         {placed(500, 500), placed(900, 100), placed(100, 900), move(500, 500), move(900, 100), move(100, 900)}, -1},
        {"a report near two of the points is of the earlier one",
         {placed(500, 500), placed(900, 100), placed(503, 500), move(500, 500), move(900, 100), move(503, 500)}, -1},
        {"a reported move lets the earlier ones go",
         {placed(500, 500), placed(900, 100), move(900, 100), move(500, 500)}, 3},
        {"a nudge where the cursor last arrived, while the next move is on its way",
         {placed(500, 500), move(500, 500, kOwn), placed(900, 900), move(504, 504)}, -1},
        {"a nudge too far from every point", {placed(500, 500), move(500, 500, kOwn), placed(900, 900), move(510, 500)}, 3},
        {"more than 64 moves unreported: the oldest", unreported, 65},
        {"more than 64 moves unreported: the latest", lastReported, -1},
        {"at the screen's far corners", {move(-2147483647 - 1, 2147483647)}, 0},
    };
    // Each case builds a fresh rule, so placements and keys held in one case do not carry into the
    // next.
    for (const auto& c : cases) run(c);
}

}  // namespace
}  // namespace vorsk
