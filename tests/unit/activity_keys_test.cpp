// The user's own keys for recording, replay and the auto-clicker: their texts, the settings
// dialog's rules, and the captions that name them.
#include "settings/activity_keys.h"

#include <gtest/gtest.h>

#include "autoclick/auto_click_state.h"
#include "playback/player_state.h"
#include "recorder/recorder_state.h"

namespace vorsk {
namespace {

// Short names for the case tables below; combinations are built with |, as C | S | A for all
// three.
constexpr Modifiers N = Modifiers::none, C = Modifiers::ctrl, S = Modifiers::shift, A = Modifiers::alt;
// Codes the tests spell out; kF12 - 1 below is the key just before F12.
constexpr int kF4 = 0x73, kF8 = 0x77, kF9 = 0x78, kF12 = 0x7B;

// Names a case in failure output as its key code and modifier bits, so {kF8, N} gives 119 before
// the slash.
std::string describe(const ActivityKey& key) {
    return std::to_string(key.virtualKey) + "/" + std::to_string(static_cast<unsigned>(key.modifiers));
}

// The text names the modifiers in Ctrl, Shift, Alt order, then the main key, joined by " + ", with
// each name ending in 键. Side buttons and Enter have names of their own.
TEST(ActivityKeys, Text) {
    struct Case { ActivityKey key; std::string_view text; };
    const Case cases[] = {
        {{kF8, N}, "F8键"},
        {{kF9, C}, "Ctrl键 + F9键"},
        {{'A', C | S | A}, "Ctrl键 + Shift键 + Alt键 + A键"},
        {{kVirtualKeySideBack, N}, "下侧键"},
        {{kVirtualKeySideForward, N}, "上侧键"},
        {{13, A}, "Alt键 + 回车键"},
    };
    // The streamed describe names the failing key, since the table row itself is not reported.
    for (const auto& c : cases) EXPECT_EQ(activityKeyText(c.key), c.text) << describe(c.key);
}

// Each case expects the single refusal text, empty for an accepted key. Modifiers do not rescue a
// bare modifier key, F12 or a clicking button, as {16, C | S}, {kF12, C} and {4, C} show, while
// they do make typing keys acceptable.
TEST(ActivityKeys, OneKeyOnItsOwn) {
    constexpr std::string_view kNoKey = "请按下一个键";
    constexpr std::string_view kModifierAlone = "Ctrl、Shift和Alt须与另一个键同按";
    constexpr std::string_view kMainButton = "鼠标左键、右键和中键不能选用";
    constexpr std::string_view kSideWithModifiers = "鼠标侧键不能与Ctrl、Shift或Alt同按";
    constexpr std::string_view kDebugger = "F12键留给系统调试器，不能选用";
    constexpr std::string_view kNameless = "这个键没有名称，请换一个键";
    constexpr std::string_view kTyping = "字母、数字、空格、回车、Esc、Tab和退格键须与Ctrl、Shift或Alt同按";
    struct Case { ActivityKey key; std::string_view refusal; };
    const Case cases[] = {
        // Accepted.
        {{kF8, N}, ""}, {{kF4, N}, ""}, {{kF9, C | S | A}, ""}, {{'A', C}, ""}, {{'Z', S}, ""}, {{'0', A}, ""},
        {{'9', C}, ""}, {{32, C}, ""}, {{13, S}, ""}, {{27, A}, ""}, {{9, C}, ""}, {{8, C}, ""},
        {{kVirtualKeySideBack, N}, ""}, {{kVirtualKeySideForward, N}, ""}, {{19, N}, ""}, {{36, N}, ""},
        {{192, N}, ""}, {{3, N}, ""},
        // Nothing pressed, or a code that is no key.
        {{0, N}, kNoKey}, {{0, C | S}, kNoKey}, {{-1, N}, kNoKey}, {{255, N}, kNoKey}, {{1000, C}, kNoKey},
        // A modifier alone, in every form.
        {{16, N}, kModifierAlone}, {{17, N}, kModifierAlone}, {{18, N}, kModifierAlone},
        {{16, C | S}, kModifierAlone}, {{160, N}, kModifierAlone}, {{163, N}, kModifierAlone},
        {{164, A}, kModifierAlone}, {{165, N}, kModifierAlone},
        // The clicking buttons.
        {{1, N}, kMainButton}, {{2, N}, kMainButton}, {{4, C}, kMainButton},
        // Side buttons take no modifiers.
        {{kVirtualKeySideBack, C}, kSideWithModifiers}, {{kVirtualKeySideForward, S | A}, kSideWithModifiers},
        // F12, with or without modifiers.
        {{kF12, N}, kDebugger}, {{kF12, C}, kDebugger}, {{kF12, C | S | A}, kDebugger},
        // Keys without a name cannot be shown.
        {{93, N}, kNameless}, {{96, C}, kNameless}, {{128, N}, kNameless},
        // Typing keys need a modifier.
        {{'A', N}, kTyping}, {{'Z', N}, kTyping}, {{'0', N}, kTyping}, {{'9', N}, kTyping}, {{32, N}, kTyping},
        {{13, N}, kTyping}, {{27, N}, kTyping}, {{9, N}, kTyping}, {{8, N}, kTyping},
    };
    for (const auto& c : cases) EXPECT_EQ(activityKeyRefusal(c.key), c.refusal) << describe(c.key);
}

// Each box carries its own reason. A clash is reported on both record and replay, and the
// auto-click box is still held to the single-key rules, as {kF12, A} in the auto-click box shows.
TEST(ActivityKeys, ThreeBoxesTogether) {
    constexpr std::string_view kSame = "录制键和回放键不能是同一个键";
    constexpr std::string_view kDebugger = "F12键留给系统调试器，不能选用";
    constexpr std::string_view kNoKey = "请按下一个键";
    struct Case {
        ActivityKey record, replay, autoClick;
        std::string_view recordWhy, replayWhy, autoClickWhy;
    };
    // The fourth case shows that a bare F9 and F9 with two modifiers still clash.
    const Case cases[] = {
        {{kF8, N}, {kF4, N}, {kF8, N}, "", "", ""},                        // the defaults
        {{kF9, C}, {kF9, C}, {kF8, N}, kSame, kSame, ""},                  // the same combination
        {{kF9, C}, {kF9, A}, {kF8, N}, kSame, kSame, ""},                  // the same main key
        {{kF9, N}, {kF9, C | S}, {kF8, N}, kSame, kSame, ""},
        {{kVirtualKeySideBack, N}, {kVirtualKeySideBack, N}, {kF8, N}, kSame, kSame, ""},
        {{kVirtualKeySideBack, N}, {kVirtualKeySideForward, N}, {kVirtualKeySideBack, N}, "", "", ""},
        {{kF8, N}, {kF4, N}, {kF4, N}, "", "", ""},                        // auto-click may share either
        {{kF12, N}, {kF12, C}, {kF8, N}, kDebugger, kDebugger, ""},        // a box's own reason comes first
        {{kF12, N}, {kF12 - 1, N}, {kF12, A}, kDebugger, "", kDebugger},
        {{kF9, C}, {kF12, C}, {kF8, N}, "", kDebugger, ""},
        {{0, N}, {0, N}, {0, C}, kNoKey, kNoKey, kNoKey},                  // empty boxes are not the same key
    };
    for (const auto& c : cases) {
        const ActivityKeysVerdict verdict = checkActivityKeys(c.record, c.replay, c.autoClick);
        // The three keys, described in box order, label every expectation of a case.
        const std::string what = describe(c.record) + " " + describe(c.replay) + " " + describe(c.autoClick);
        EXPECT_EQ(verdict.record, c.recordWhy) << what;
        EXPECT_EQ(verdict.replay, c.replayWhy) << what;
        EXPECT_EQ(verdict.autoClick, c.autoClickWhy) << what;
        // ok() is checked against the three expected reasons, so it must be true exactly when all
        // of them are empty.
        EXPECT_EQ(verdict.ok(), c.recordWhy.empty() && c.replayWhy.empty() && c.autoClickWhy.empty()) << what;
    }
}

// The second group ties the default captions to the state headers' constants, so a caption built
// from the settings and the constant text cannot drift apart.
TEST(ActivityKeys, Captions) {
    // A default-constructed Settings supplies the default keys, F8, F4 and F8, as the first
    // captions show.
    const Settings defaults;
    struct Case { std::string caption; std::string_view expected; };
    const Case cases[] = {
        // The default keys give the captions the main window has always shown.
        {recordToggleCaption(defaults.recordKey, false), "开始录制（F8键）"},
        {recordToggleCaption(defaults.recordKey, true), "停止录制（F8键）"},
        {replayToggleCaption(defaults.replayKey, false), "开始回放（F4键）"},
        {replayToggleCaption(defaults.replayKey, true), "停止回放（F4键）"},
        {autoClickToggleCaption(defaults.autoClickKey, false), "开始连点（F8键）"},
        {autoClickToggleCaption(defaults.autoClickKey, true), "停止连点（F8键）"},
        {recordToggleCaption(defaults.recordKey, false), kRecordIdleCaption},
        {recordToggleCaption(defaults.recordKey, true), kRecordingCaption},
        {replayToggleCaption(defaults.replayKey, false), kPlaybackIdleCaption},
        {replayToggleCaption(defaults.replayKey, true), kPlaybackBusyCaption},
        {autoClickToggleCaption(defaults.autoClickKey, false), kAutoClickStartCaption},
        {autoClickToggleCaption(defaults.autoClickKey, true), kAutoClickStopCaption},
        // Other keys.
        {recordToggleCaption({kF9, C}, false), "开始录制（Ctrl键 + F9键）"},
        {replayToggleCaption({kVirtualKeySideForward, N}, true), "停止回放（上侧键）"},
        {autoClickToggleCaption({kVirtualKeySideBack, N}, false), "开始连点（下侧键）"},
        {autoClickToggleCaption({'Q', C | A}, true), "停止连点（Ctrl键 + Alt键 + Q键）"},
    };
    // Each caption is compared whole, so the full-width brackets around the key text must match
    // too.
    for (const auto& c : cases) EXPECT_EQ(c.caption, c.expected);
}

// The refusal text is a fixed prefix followed by the same key text activityKeyText gives,
// modifiers included.
TEST(ActivityKeys, KeyTakenByAnotherProgram) {
    EXPECT_EQ(keyTakenText({kF8, N}), "该按键已被其他程序占用：F8键");
    EXPECT_EQ(keyTakenText({kF9, C | S}), "该按键已被其他程序占用：Ctrl键 + Shift键 + F9键");
    EXPECT_EQ(keyTakenText({kVirtualKeySideBack, N}), "该按键已被其他程序占用：下侧键");
}

}  // namespace
}  // namespace vorsk
