#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "recorder/event_capture.h"

namespace vorsk {
namespace {

struct MouseCase {
    const char* what;
    std::int32_t message;
    std::int32_t x, y;
    std::uint32_t mouseData;
    std::int32_t scrollDistance;  // expected
};

TEST(EventCapture, MouseEventFields) {
    const MouseCase cases[] = {
        {"move, second monitor left of the first", 512, -1920, 1079, 0, 0},
        {"left down", 513, 10, 20, 0, 0},
        {"wheel up one notch", 522, 5, 6, 0x00780000u, 120},
        {"wheel up a fraction", 522, 5, 6, 0x00010000u, 120},
        {"wheel down three notches", 522, 5, 6, 0xFE980000u, -120},
        {"wheel with zero delta", 522, 5, 6, 0, -120},
        {"horizontal wheel keeps no distance", 526, 5, 6, 0x00780000u, 0},
        {"X button 2", 523, 1, 2, 0x00020000u, 0},
        {"unknown message kept as it came", 0x20F, 1, 2, 7, 0},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordedEvent e = mouseEventFromHook(c.message, c.x, c.y, c.mouseData, 33);
        const RecordedEvent expected{0, 1, c.message, c.x, c.y, c.scrollDistance, 0, 33,
                                     static_cast<std::int32_t>(c.mouseData)};
        EXPECT_EQ(e, expected);
    }
}

TEST(EventCapture, KeyboardEventFields) {
    const struct {
        std::int32_t message;
        std::uint32_t vk;
    } cases[] = {{257, 119}, {256, 65}, {260, 0x73}, {261, 0x12}, {256, 0xFF}};
    for (const auto& c : cases) {
        const RecordedEvent e = keyboardEventFromHook(c.message, c.vk, 7);
        EXPECT_EQ(e, (RecordedEvent{0, 2, c.message, 0, 0, 0, static_cast<std::int32_t>(c.vk), 7, 0})) << c.message;
    }
}

RecordedEvent move() { return mouseEventFromHook(512, 0, 0, 0, 0); }
RecordedEvent left(bool up) { return mouseEventFromHook(up ? 514 : 513, 0, 0, 0, 0); }
RecordedEvent key(std::uint32_t vk, bool up) { return keyboardEventFromHook(up ? 257 : 256, vk, 0); }
constexpr std::uint32_t kF8 = 0x77;

TEST(EventCapture, SavedEventCountLeavesOutTheStoppingInput) {
    const struct {
        const char* what;
        std::vector<RecordedEvent> events;
        std::size_t saved;
    } cases[] = {
        {"nothing captured", {}, 0},
        {"only the F8 press", {key(kF8, false)}, 0},
        {"F8 release kept, F8 press left out", {key(kF8, true), move(), key(kF8, false)}, 2},
        {"moves after the F8 press go with it", {key(kF8, true), key('A', false), key(kF8, false), move(), move()}, 2},
        {"button click left out, the moves to it kept", {key('A', false), move(), move(), left(false), left(true)}, 3},
        {"moves after and within the click go with it", {move(), left(false), move(), left(true), move()}, 1},
        {"an earlier click is kept when F8 stopped", {left(false), left(true), key(kF8, false)}, 2},
        {"only the click", {left(false), left(true)}, 0},
        // Neither F8 nor a click at the end: the last key, or the last two mouse events.
        {"a single mouse event", {move()}, 0},
        {"other key last", {key(kF8, true), key('A', false), key('A', true)}, 2},
        {"right click last", {key('A', false), move(), mouseEventFromHook(516, 0, 0, 0, 0), mouseEventFromHook(517, 0, 0, 0, 0)}, 2},
        {"a release without its press", {key('A', false), left(true)}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(savedEventCount(c.events), c.saved) << c.what;
}

// A record key the user chose: a combination is left out with its modifiers' presses, so that no
// modifier stays held into a replay's next pass; what came before them stays.
TEST(EventCapture, AChosenRecordKeyIsLeftOutWithItsModifiers) {
    constexpr std::uint32_t kCtrl = 0x11, kLeftCtrl = 0xA2, kShift = 0x10, kF9 = 0x78;
    const ActivityKey ctrlF9{static_cast<int>(kF9), Modifiers::ctrl};
    const struct {
        const char* what;
        ActivityKey recordKey;
        std::vector<RecordedEvent> events;
        std::size_t saved;
    } cases[] = {
        {"F6 alone", {0x75}, {key('A', false), key(0x75, false)}, 1},
        {"F8 is an ordinary key then", {0x75}, {key('A', false), key(kF8, false)}, 1},
        {"Ctrl+F9 with its Ctrl and its repeats", ctrlF9, {key('A', false), key(kCtrl, false), key(kLeftCtrl, false), key(kCtrl, false), move(), key(kF9, false)}, 1},
        {"a Ctrl released before stays", ctrlF9, {key(kCtrl, false), key(kCtrl, true), key(kCtrl, false), key(kF9, false)}, 2},
        {"Shift is no part of Ctrl+F9", ctrlF9, {key(kShift, false), key(kCtrl, false), key(kF9, false)}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(savedEventCount(c.events, c.recordKey), c.saved) << c.what;

    // The cut finds the chosen combination only with exactly its modifiers held.
    const std::vector<RecordedEvent> events{key(kF9, false), key(kF9, true),                         // F9 alone: no stop
                                            key(kCtrl, false), key(kF9, false), key(kF9, true), key(kCtrl, true),  // the stop
                                            key('B', false)};
    StopInput stop;
    stop.kind = StopInput::Kind::stopKey;
    stop.key = ctrlF9;
    EXPECT_EQ(eventsUpToStop(events, stop, events.size()), 4u);
    // A side button never reaches the capture: what was captured when the stop was handled.
    stop.kind = StopInput::Kind::swallowed;
    EXPECT_EQ(eventsUpToStop(events, stop, 5), 5u);
    EXPECT_EQ(eventsUpToStop(events, stop, 99), events.size());
}

RecordedEvent leftAt(bool up, std::int32_t x, std::int32_t y) { return mouseEventFromHook(up ? 514 : 513, x, y, 0, 0); }
RecordedEvent sysKey(std::uint32_t vk, bool up) { return keyboardEventFromHook(up ? 261 : 260, vk, 0); }

// The hooks capture on their own thread until the window has handled the stop, which notes how
// many events it had seen: the recording ends at the last stopping input among those, whatever
// came before it (F8 starting and stopping the clicker in the other mode, clicks where the button
// is) or after it.
TEST(EventCapture, EventsUpToStopEndAtTheStoppingInput) {
    using Kind = StopInput::Kind;
    const ScreenRect button{100, 200, 220, 232};
    const StopInput byKey{Kind::stopKey, {}};
    const StopInput byButton{Kind::button, button};
    constexpr std::size_t kAll = 1000;  // the window saw everything
    const struct {
        const char* what;
        std::vector<RecordedEvent> events;
        StopInput stop;
        std::size_t seen;
        std::size_t kept;
    } cases[] = {
        {"F8, then input typed before the stop was handled", {key('A', false), key(kF8, false), key(kF8, true), key('B', false), move()}, byKey, 2, 2},
        {"earlier F8 presses (the clicker's start and stop) stay",
         {key('A', false), key(kF8, false), key(kF8, true), key('B', false), key(kF8, false), key(kF8, true),
          key('C', false), key(kF8, false), key(kF8, true)},
         byKey, 8, 8},
        {"an F8 press after the stop was handled is not the stopping one",
         {key('A', false), key(kF8, false), key(kF8, true), key('B', false), key(kF8, false)}, byKey, 4, 2},
        {"Ctrl+F8 is recorded, the plain F8 after it stops",
         {key(0xA2, false), key(kF8, false), key(kF8, true), key(0xA2, true), key(kF8, false), key('C', false)}, byKey, 6, 5},
        {"a plain F8, then Ctrl+F8 before the stop: the plain one stops",
         {key(kF8, false), key(kF8, true), key(0xA2, false), key(kF8, false), key(kF8, true), key(0xA2, true)}, byKey, 6, 1},
        {"Alt+F8 (a system key) is recorded too",
         {sysKey(0xA4, false), sysKey(kF8, false), sysKey(0xA4, true), key(kF8, false), move()}, byKey, 5, 4},
        {"the window heard of the stop before the hook saw it: the first press after",
         {key('A', false), key(kF8, false), key('B', false), key(kF8, false)}, byKey, 1, 2},
        {"an F8 release alone stops nothing", {key(kF8, true), key('A', false)}, byKey, kAll, 2},
        {"no F8 at all: everything", {key('A', false), key('A', true)}, byKey, kAll, 2},
        {"the click on the button, then moves and keys",
         {leftAt(false, 5, 5), leftAt(true, 5, 5), leftAt(false, 150, 210), move(), leftAt(true, 151, 211), move(), key('A', false)},
         byButton, 6, 5},
        {"an earlier click where the button is (another window covered it) stays",
         {leftAt(false, 150, 210), leftAt(true, 150, 210), key('A', false), leftAt(false, 160, 220), leftAt(true, 160, 220), move()},
         byButton, 5, 5},
        {"a click on the button after the stop was handled belongs after",
         {leftAt(false, 150, 210), leftAt(true, 150, 210), key('A', false), leftAt(false, 160, 220), leftAt(true, 160, 220)},
         byButton, 3, 2},
        {"pressed on the button, released elsewhere: no click; the next one stops",
         {leftAt(false, 150, 210), leftAt(true, 400, 400), leftAt(false, 219, 231), leftAt(true, 219, 231), move()}, byButton, kAll, 4},
        {"right and bottom edges lie outside", {leftAt(false, 220, 210), leftAt(true, 220, 210), move()}, byButton, kAll, 3},
        {"the button worked from the keyboard: everything", {key(' ', false), key(' ', true)}, byButton, kAll, 2},
        {"unknown: everything", {key(kF8, false), key('A', false)}, StopInput{}, kAll, 2},
        {"nothing captured", {}, byKey, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(eventsUpToStop(c.events, c.stop, c.seen), c.kept) << c.what;
}

TEST(EventCapture, WaitsCarryTheRemainderAndSumToTheElapsedTime) {
    // A 10 MHz counter, events 0.4 ms apart: no wait is off by a millisecond and none is lost.
    constexpr std::int64_t kFreq = 10'000'000;
    WaitClock clock(kFreq, 5'000);
    std::int64_t sum = 0;
    std::int64_t now = 5'000;
    for (int i = 0; i < 1000; ++i) {
        now += 4'000;
        const std::int32_t w = clock.waitUntil(now);
        EXPECT_TRUE(w == 0 || w == 1) << i;
        sum += w;
    }
    EXPECT_EQ(sum, 400);
    // Irregular gaps: the running sum always equals the elapsed whole milliseconds.
    WaitClock irregular(kFreq, 0);
    sum = 0;
    now = 0;
    for (std::int64_t gap : {1, 9'999, 12'345, 7, 160'000, 3, 99'999'999}) {
        now += gap;
        sum += irregular.waitUntil(now);
        EXPECT_EQ(sum, now / 10'000) << gap;
    }
}

TEST(EventCapture, WaitArithmeticIsSafeAtTheEdges) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    {
        WaitClock c(1000, 100);
        EXPECT_EQ(c.waitUntil(50), 0);  // counter behind the start
        EXPECT_EQ(c.waitUntil(150), 50);
        EXPECT_EQ(c.waitUntil(120), 0);  // stepped back: nothing handed out twice
        EXPECT_EQ(c.waitUntil(160), 10);
    }
    {
        WaitClock c(1000, kMin);  // the widest possible span saturates
        EXPECT_EQ(c.elapsedMs(kMax), kMax);
        EXPECT_EQ(c.waitUntil(kMax), std::numeric_limits<std::int32_t>::max());
        EXPECT_EQ(c.waitUntil(kMax), std::numeric_limits<std::int32_t>::max());  // the rest follows later
    }
    {
        WaitClock c(kMax, 0);  // an absurd frequency
        EXPECT_EQ(c.waitUntil(kMax - 1), 999);
    }
    {
        WaitClock c(0, 0);  // no frequency: taken as milliseconds
        EXPECT_EQ(c.waitUntil(25), 25);
    }
    {
        // A gap longer than 2^31 ms is capped and the remainder handed out with the next event.
        WaitClock c(1000, 0);
        EXPECT_EQ(c.waitUntil(3'000'000'000), std::numeric_limits<std::int32_t>::max());
        EXPECT_EQ(c.waitUntil(3'000'000'000), 3'000'000'000 - std::numeric_limits<std::int32_t>::max());
    }
}

TEST(EventCapture, CaptureEmptiesTheListAndAppendsInOrder) {
    EventList list{key(kF8, false), key(kF8, true)};
    EventCapture capture(list, 1000, 10);
    EXPECT_TRUE(list.empty());
    EXPECT_GE(list.capacity(), EventCapture::kReserveAhead);
    capture.keyboard(257, 119, 12);
    capture.mouse(522, 3, 4, 0xFF880000u, 20);
    capture.mouse(512, 5, 6, 0, 20);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], (RecordedEvent{0, 2, 257, 0, 0, 0, 119, 2, 0}));  // counted from the start
    EXPECT_EQ(list[1], (RecordedEvent{0, 1, 522, 3, 4, -120, 0, 8, static_cast<std::int32_t>(0xFF880000u)}));
    EXPECT_EQ(list[2].waitMs, 0);
    EXPECT_EQ(capture.dropped(), 0u);
}

}  // namespace
}  // namespace vorsk
