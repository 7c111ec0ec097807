/*
 * Tests the single auto-clicker step that sends input. RecordingInput stores each call as a text
 * such as "button 2 1", "key 65 0" or "combo 17 65", so every expected list spells out what went
 * out and in what order. splitKeyText breaks the key box text into names, and autoClickTick turns
 * them into one key call, one combination or nothing, or otherwise into a mouse button call,
 * preceded by a cursor move when a point is given. An optional ClickLimit carried across ticks
 * reports the tick that spends it.
 */
#include "autoclick/auto_click_tick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "autoclick/key_text.h"
#include "shared/recording_input.h"

namespace vorsk {
namespace {

using Parts = std::vector<std::string>;

// Only the exact three characters space, plus, space split the text, so "A键+B键" and "A键 +B键" stay
// whole. One trailing separator leaves no empty last piece, but empty leading or middle pieces
// stay: " + " gives one empty piece and " +  + " gives two. Pieces are not trimmed, and empty text
// gives no pieces.
TEST(KeyText, Splitting) {
    struct Case { std::string_view text; Parts parts; };
    const Case cases[] = {
        {"", {}},
        {"A键", {"A键"}},
        {"Ctrl键 + A键", {"Ctrl键", "A键"}},
        {"Ctrl键 + Shift键 + A键", {"Ctrl键", "Shift键", "A键"}},
        {"Shift键 + ", {"Shift键"}},                   // capture of a key without a name
        {"Ctrl键 + Shift键 + ", {"Ctrl键", "Shift键"}},
        {"A键 +  + B键", {"A键", "", "B键"}},           // empty middle piece kept
        {" + A键", {"", "A键"}},                       // empty first piece kept
        {" + ", {""}},
        {" +  + ", {"", ""}},
        {"A键+B键", {"A键+B键"}},                      // the separator needs its blanks
        {"A键 +B键", {"A键 +B键"}},
        {"A键 + + B键", {"A键", "+ B键"}},
        {"A键 + B键 ", {"A键", "B键 "}},                // no trimming
        {" ", {" "}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitKeyText(c.text), c.parts) << '"' << c.text << '"';
}

// With the keyboard option off, the key text is ignored and exactly one button call goes out. Left
// wins over middle, and middle over right. With no button checked, left is used.
TEST(AutoClickTick, MouseButtonChoice) {
    struct Case { bool left, middle, right; int button; };
    const Case cases[] = {
        {true, false, false, kLeftButton},  {false, true, false, kMiddleButton},
        {false, false, true, kRightButton}, {false, false, false, kLeftButton},
        {true, true, true, kLeftButton},    {false, true, true, kMiddleButton},
    };
    for (const auto& c : cases) {
        RecordingInput input;
        autoClickTick(input, {.keyboardChecked = false, .keyText = "A键", .leftChecked = c.left,
                              .middleChecked = c.middle, .rightChecked = c.right});
        // Each tick records a single call, so the whole list is compared, not just its last entry.
        EXPECT_EQ(input.calls, Parts{"button " + std::to_string(c.button) + " 1"})
            << c.left << c.middle << c.right;
    }
}

// Names are matched regardless of letter case ("a键" gives 65). An unknown name or an empty piece
// gives code 0, and names without the 键 ending, such as "~", are looked up too. One piece sends a
// "key" call; two or more send one "combo" with every code in order. Empty text sends nothing.
TEST(AutoClickTick, KeyboardSendsWhatTheKeyTextNames) {
    struct Case { std::string_view keyText; Parts calls; };
    const Case cases[] = {
        {"", {}},
        {"A键", {"key 65 0"}},
        {"a键", {"key 65 0"}},
        {"未知键", {"key 0 0"}},                      // unknown name: key code 0
        {"Ctrl键 + A键", {"combo 17 65"}},
        {"Ctrl键 + Shift键 + A键", {"combo 17 16 65"}},
        {"Shift键 + ", {"key 16 0"}},                 // one key left: a single press
        {"Ctrl键 + Shift键 + ", {"combo 17 16"}},
        {"A键 +  + B键", {"combo 65 0 66"}},
        {"Break + ~", {"combo 0 192"}},
        {" + ", {"key 0 0"}},
    };
    for (const auto& c : cases) {
        RecordingInput input;
        autoClickTick(input, {.keyboardChecked = true, .keyText = c.keyText});
        EXPECT_EQ(input.calls, c.calls) << '"' << c.keyText << '"';
    }
}

// The keyboard option decides alone: with it on and an empty key text, the checked left and right
// buttons still produce no call at all.
TEST(AutoClickTick, KeyboardOptionWinsOverTheMouseOptions) {
    RecordingInput input;
    autoClickTick(input, {.keyboardChecked = true, .keyText = "", .leftChecked = true, .rightChecked = true});
    EXPECT_TRUE(input.calls.empty());
}

// With a point, a mouse tick records a move to that exact point and then the button, two calls in
// that order. With the keyboard option on, the point is ignored and no move is sent.
TEST(AutoClickTick, AFixedPointMovesTheCursorBeforeAMouseClickOnly) {
    struct Case { bool keyboard; Parts calls; };
    const Case cases[] = {
        {false, {"move -300 40", "button 2 1"}},
        {true, {"key 65 0"}},  // a key goes to the focus wherever the cursor is
    };
    for (const auto& c : cases) {
        RecordingInput input;
        autoClickTick(input, {.keyboardChecked = c.keyboard, .keyText = "A键", .leftChecked = false,
                              .rightChecked = true, .point = ScreenPoint{-300, 40}});
        EXPECT_EQ(input.calls, c.calls) << c.keyboard;
    }
}

// Exactly N ticks go out, a key combination counting once; the tick that spends the limit says so,
// and ticks that come after it (a stop is on its way) send nothing.
TEST(AutoClickTick, StopsAfterExactlyTheLimit) {
    // callsPerTick is how many calls one allowed tick records, and ticks is how many ticks to run.
    // reachedAt is the first tick expected to report the limit, with -1 for never and 0 for a
    // limit that allows no tick.
    struct Case { const char* what; std::optional<std::int64_t> limit; AutoClickOptions options; std::size_t callsPerTick; int ticks; int reachedAt; };
    const Case cases[] = {
        {"three clicks", 3, {}, 1, 5, 3},
        {"clicks at a point", 2, {.keyText = "", .point = ScreenPoint{1, 1}}, 2, 4, 2},
        {"a combination counts once", 2, {.keyboardChecked = true, .keyText = "Ctrl键 + Shift键 + A键"}, 1, 4, 2},
        {"one", 1, {}, 1, 3, 1},
        {"none allowed", 0, {}, 1, 2, 0},
        {"negative", -4, {}, 1, 2, 0},
        {"no limit", std::nullopt, {}, 1, 50, -1},
    };
    for (const auto& c : cases) {
        // A default ClickLimit has no limit. The one built here is shared by every tick of the
        // case, so it carries the count from one call to the next.
        ClickLimit limit = c.limit ? ClickLimit(*c.limit) : ClickLimit();
        RecordingInput input;
        int reachedAt = -1;
        for (int tick = 1; tick <= c.ticks; ++tick) {
            // Once a tick reports the limit, the check requires every later tick to report it as
            // well.
            const bool reached = autoClickTick(input, c.options, limit);
            if (reached && reachedAt < 0) reachedAt = tick;
            EXPECT_EQ(reached, reachedAt >= 0) << c.what << ", tick " << tick;
        }
        // A limit that allows none is reached before any tick.
        EXPECT_EQ(reachedAt, c.reachedAt == 0 ? 1 : c.reachedAt) << c.what;
        // Expected calls are the limit clamped at zero, times callsPerTick, or every tick when
        // there is no limit. "clicks at a point" allows 2 ticks of 2 calls, so 4 calls over 4
        // ticks. "negative" expects none, and "no limit" expects 50.
        const std::size_t sent = c.limit ? static_cast<std::size_t>(std::max<std::int64_t>(*c.limit, 0))
                                         : static_cast<std::size_t>(c.ticks);
        EXPECT_EQ(input.calls.size(), sent * c.callsPerTick) << c.what;
    }
}

}  // namespace
}  // namespace vorsk
