#include "hotkeys/mode_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorsk {
namespace {

constexpr unsigned kF4 = kVirtualKeyF4, kF8 = kVirtualKeyF8;
using enum KeyAction;

// One keyboard event into the recognizer: press or release, the program's own or the user's,
// with a modifier held or not.
struct Key {
    unsigned vk;
    bool press;
    bool own = false;
    bool modifiers = false;
};
Key down(unsigned vk, bool modifiers = false) { return {vk, true, false, modifiers}; }
Key up(unsigned vk) { return {vk, false}; }
Key ownDown(unsigned vk, bool modifiers = false) { return {vk, true, true, modifiers}; }

TEST(ModeKeys, EachModeRegistersItsPlainKeys) {
    EXPECT_EQ(modeHotkeys(HotkeyMode::autoClick), (std::vector<ModeKey>{{kHotkeyAutoClickToggle, kF8, toggleAutoClick}}));
    EXPECT_EQ(modeHotkeys(HotkeyMode::recordReplay),
              (std::vector<ModeKey>{{kHotkeyRecordToggle, kF8, toggleRecording}, {kHotkeyPlaybackToggle, kF4, togglePlayback}}));
}

// Which press, tagged or not, in which mode and state, does what; a press acted on is swallowed
// (it reaches no window), the program's own keys always go through untouched.
TEST(ModeKeys, TheHookActsOnTheUsersKeysOnly) {
    const ModeKeysState clicking{HotkeyMode::autoClick, true, false};
    const ModeKeysState playing{HotkeyMode::recordReplay, false, true};
    const ModeKeysState clickingInRecordMode{HotkeyMode::recordReplay, true, false};
    const ModeKeysState playingInClickMode{HotkeyMode::autoClick, false, true};
    const struct {
        const char* what;
        ModeKeysState state;
        Key key;
        KeyAction action;
        bool swallow;
    } cases[] = {
        {"F8 stops the clicker", clicking, down(kF8), stopAutoClick, true},
        {"Ctrl+F8 stops it too", clicking, down(kF8, true), stopAutoClick, true},
        {"the clicker's own Ctrl+F8 goes to the window", clicking, ownDown(kF8, true), none, false},
        {"the clicker's own F8 goes to the window", clicking, ownDown(kF8), none, false},
        {"F4 is nothing in auto-click mode", clicking, down(kF4), none, false},
        {"F4 stops the replay", playing, down(kF4), stopPlayback, true},
        {"Shift+F4 stops it too", playing, down(kF4, true), stopPlayback, true},
        {"a replayed Ctrl+F4 goes to the window", playing, ownDown(kF4, true), none, false},
        {"a replayed F4 goes to the window", playing, ownDown(kF4), none, false},
        {"a replayed F8 starts no recording", playing, ownDown(kF8), none, false},
        {"the user's F8 records while a replay runs", playing, down(kF8), toggleRecording, true},
        {"Ctrl+F8 records nothing, as the plain hotkey", playing, down(kF8, true), none, false},
        {"F4 starts a replay while the clicker runs", clickingInRecordMode, down(kF4), togglePlayback, true},
        {"Ctrl+F4 starts nothing", clickingInRecordMode, down(kF4, true), none, false},
        {"the clicker's own F4 starts nothing", clickingInRecordMode, ownDown(kF4), none, false},
        {"F8 starts the clicker while a replay runs", playingInClickMode, down(kF8), toggleAutoClick, true},
        {"a replayed F8 starts no clicker", playingInClickMode, ownDown(kF8), none, false},
        {"other keys pass", playing, down('A'), none, false},
        {"a release alone passes", playing, up(kF4), none, false},
    };
    for (const auto& c : cases) {
        ModeKeyRecognizer recognizer;
        recognizer.setState(c.state);
        const auto answer = recognizer.onKey(c.key.vk, c.key.press, c.key.own, c.key.modifiers);
        EXPECT_EQ(answer.action, c.action) << c.what;
        EXPECT_EQ(answer.swallow, c.swallow) << c.what;
    }
}

// A held Ctrl+F4 must not reach the window with its auto-repeats once its press stopped the
// replay; the release goes through and tells that the hook is no longer needed for it.
TEST(ModeKeys, AutoRepeatsOfAKeyActedOnAreSwallowedUntilItsRelease) {
    ModeKeyRecognizer recognizer;
    recognizer.setState({HotkeyMode::recordReplay, false, true});
    auto answer = recognizer.onKey(kF4, true, false, true);
    EXPECT_EQ(answer.action, stopPlayback);
    EXPECT_TRUE(recognizer.holdingKeys());
    recognizer.setState({HotkeyMode::recordReplay, false, false});  // the replay stopped
    for (int repeat = 0; repeat < 3; ++repeat) {
        answer = recognizer.onKey(kF4, true, false, true);
        EXPECT_EQ(answer.action, none);
        EXPECT_TRUE(answer.swallow);
    }
    answer = recognizer.onKey(kF4, false, false, true);
    EXPECT_FALSE(answer.swallow);
    EXPECT_TRUE(answer.released);
    EXPECT_FALSE(recognizer.holdingKeys());
    // A new press acts again: nothing runs now, so the plain F4 starts a replay.
    EXPECT_EQ(recognizer.onKey(kF4, true, false, false).action, togglePlayback);
}

// The hotkey that started the activity took the press; its repeats must not stop it again.
TEST(ModeKeys, AKeyDownWhenTheHookStartsWatchingActsOnlyAfterItsRelease) {
    ModeKeyRecognizer recognizer;
    recognizer.setState({HotkeyMode::recordReplay, false, true});
    recognizer.alreadyDown(kF4);
    EXPECT_TRUE(recognizer.onKey(kF4, true, false, false).swallow);
    EXPECT_EQ(recognizer.onKey(kF4, true, false, false).action, none);
    EXPECT_TRUE(recognizer.onKey(kF4, false, false, false).released);
    EXPECT_EQ(recognizer.onKey(kF4, true, false, false).action, stopPlayback);
}

}  // namespace
}  // namespace vorsk
