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
HeldModifiers held(bool modifiers) { return {modifiers ? Modifiers::ctrl : Modifiers::none}; }

constexpr Modifiers kNone = Modifiers::none, kCtrl = Modifiers::ctrl;
constexpr unsigned kF6 = 0x75, kF9 = 0x78;

TEST(ModeKeys, EachModeRegistersItsKeys) {
    EXPECT_EQ(modeHotkeys(HotkeyMode::autoClick), (std::vector<ModeKey>{{kHotkeyAutoClickToggle, kF8, kNone, toggleAutoClick}}));
    EXPECT_EQ(modeHotkeys(HotkeyMode::recordReplay), (std::vector<ModeKey>{{kHotkeyRecordToggle, kF8, kNone, toggleRecording},
                                                                           {kHotkeyPlaybackToggle, kF4, kNone, togglePlayback}}));
    // The user's keys, with their modifiers, under the same ids; a side button is no hotkey.
    const ModeKeyChoice chosen{{kVirtualKeySideBack}, {static_cast<int>(kF9), kCtrl}, {static_cast<int>(kF6)}};
    EXPECT_EQ(modeHotkeys(HotkeyMode::autoClick, chosen), (std::vector<ModeKey>{{kHotkeyAutoClickToggle, kF6, kNone, toggleAutoClick}}));
    EXPECT_EQ(modeHotkeys(HotkeyMode::recordReplay, chosen), (std::vector<ModeKey>{{kHotkeyPlaybackToggle, kF9, kCtrl, togglePlayback}}));
    EXPECT_TRUE(modeHasSideButton(HotkeyMode::recordReplay, chosen));
    EXPECT_FALSE(modeHasSideButton(HotkeyMode::autoClick, chosen));
}

// The user's keys act as F8 and F4 do: the stop with any modifiers, the start only with exactly
// the chosen ones; a side button's release is swallowed with its press (a release reaching a
// window is the browser's "Back").
TEST(ModeKeys, ChosenKeysActAsTheDefaultsDo) {
    const ModeKeyChoice chosen{{kVirtualKeySideBack}, {static_cast<int>(kF9), kCtrl}, {static_cast<int>(kF6)}};
    const auto state = [&](HotkeyMode mode, bool clicking, bool playing) { return ModeKeysState{mode, clicking, playing, chosen}; };
    const unsigned side = kVirtualKeySideBack;
    const struct {
        const char* what;
        ModeKeysState state;
        unsigned vk;
        HeldModifiers held;
        KeyAction action;
    } cases[] = {
        {"F6 starts the clicker", state(HotkeyMode::autoClick, false, false), kF6, {}, toggleAutoClick},
        {"F8 is nothing now", state(HotkeyMode::autoClick, true, false), kF8, {}, none},
        {"Shift+F6 stops it", state(HotkeyMode::autoClick, true, false), kF6, {Modifiers::shift}, stopAutoClick},
        {"Ctrl+F9 starts a replay", state(HotkeyMode::recordReplay, false, false), kF9, {kCtrl}, togglePlayback},
        {"F9 alone does not", state(HotkeyMode::recordReplay, false, false), kF9, {}, none},
        {"Ctrl+Shift+F9 does not", state(HotkeyMode::recordReplay, false, false), kF9, {kCtrl | Modifiers::shift}, none},
        {"Ctrl+Win+F9 does not", state(HotkeyMode::recordReplay, false, false), kF9, {kCtrl, true}, none},
        {"F9 with anything stops it", state(HotkeyMode::recordReplay, false, true), kF9, {Modifiers::alt}, stopPlayback},
        {"F4 is nothing now", state(HotkeyMode::recordReplay, false, true), kF4, {}, none},
        {"the side button records", state(HotkeyMode::recordReplay, false, false), side, {}, toggleRecording},
        {"with Ctrl held it does not", state(HotkeyMode::recordReplay, false, false), side, {kCtrl}, none},
        {"nor in auto-click mode", state(HotkeyMode::autoClick, false, false), side, {}, none},
    };
    for (const auto& c : cases) {
        ModeKeyRecognizer recognizer;
        recognizer.setState(c.state);
        EXPECT_EQ(recognizer.onKey(c.vk, true, false, c.held).action, c.action) << c.what;
    }
    ModeKeyRecognizer recognizer;
    recognizer.setState(state(HotkeyMode::recordReplay, false, false));
    EXPECT_TRUE(recognizer.onKey(side, true, false, {}).swallow);
    const auto release = recognizer.onKey(side, false, false, {});
    EXPECT_TRUE(release.swallow);
    EXPECT_TRUE(release.released);
    EXPECT_FALSE(recognizer.onKey(kVirtualKeySideForward, false, false, {}).swallow) << "the other button is the user's";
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
        const auto answer = recognizer.onKey(c.key.vk, c.key.press, c.key.own, held(c.key.modifiers));
        EXPECT_EQ(answer.action, c.action) << c.what;
        EXPECT_EQ(answer.swallow, c.swallow) << c.what;
    }
}

// A held Ctrl+F4 must not reach the window with its auto-repeats once its press stopped the
// replay; the release goes through and tells that the hook is no longer needed for it.
TEST(ModeKeys, AutoRepeatsOfAKeyActedOnAreSwallowedUntilItsRelease) {
    ModeKeyRecognizer recognizer;
    recognizer.setState({HotkeyMode::recordReplay, false, true});
    auto answer = recognizer.onKey(kF4, true, false, held(true));
    EXPECT_EQ(answer.action, stopPlayback);
    EXPECT_TRUE(recognizer.holdingKeys());
    recognizer.setState({HotkeyMode::recordReplay, false, false});  // the replay stopped
    for (int repeat = 0; repeat < 3; ++repeat) {
        answer = recognizer.onKey(kF4, true, false, held(true));
        EXPECT_EQ(answer.action, none);
        EXPECT_TRUE(answer.swallow);
    }
    answer = recognizer.onKey(kF4, false, false, held(true));
    EXPECT_FALSE(answer.swallow);
    EXPECT_TRUE(answer.released);
    EXPECT_FALSE(recognizer.holdingKeys());
    // A new press acts again: nothing runs now, so the plain F4 starts a replay.
    EXPECT_EQ(recognizer.onKey(kF4, true, false, held(false)).action, togglePlayback);
}

// The hotkey that started the activity took the press; its repeats must not stop it again.
TEST(ModeKeys, AKeyDownWhenTheHookStartsWatchingActsOnlyAfterItsRelease) {
    ModeKeyRecognizer recognizer;
    recognizer.setState({HotkeyMode::recordReplay, false, true});
    recognizer.alreadyDown(kF4);
    EXPECT_TRUE(recognizer.onKey(kF4, true, false, held(false)).swallow);
    EXPECT_EQ(recognizer.onKey(kF4, true, false, held(false)).action, none);
    EXPECT_TRUE(recognizer.onKey(kF4, false, false, held(false)).released);
    EXPECT_EQ(recognizer.onKey(kF4, true, false, held(false)).action, stopPlayback);
}

}  // namespace
}  // namespace vorsk
