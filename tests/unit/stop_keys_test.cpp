/*
 * Checks stopKeysWanted, which lists the extra hotkeys that stop a running activity. The first
 * test shows that F8 keys target the auto clicker and appear only in autoClick mode while
 * clicking. F4 keys target the player and appear only in recordReplay mode while playing, and each
 * live key comes 15 times. The second test shows that those copies carry 15 distinct nonzero
 * combinations of Alt, Control, Shift and Win, with ids unique across both modes and apart from
 * the mode toggles.
 */
#include "hotkeys/stop_keys.h"

#include <gtest/gtest.h>

#include <set>

namespace vorsk {
namespace {

TEST(StopKeys, HeldOnlyWhileTheActivityOfTheModeRuns) {
    struct Case { HotkeyMode mode; bool clicking; bool playing; std::size_t f8; std::size_t f4; };
    const Case cases[] = {
        {HotkeyMode::autoClick, false, false, 0, 0},
        {HotkeyMode::autoClick, true, false, 15, 0},
        {HotkeyMode::autoClick, true, true, 15, 0},     // F4 does not exist in this mode
        {HotkeyMode::autoClick, false, true, 0, 0},
        {HotkeyMode::recordReplay, false, false, 0, 0},
        {HotkeyMode::recordReplay, false, true, 0, 15},
        {HotkeyMode::recordReplay, true, true, 0, 15},  // F8 records in this mode
        {HotkeyMode::recordReplay, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto keys = stopKeysWanted(c.mode, c.clicking, c.playing);
        std::size_t f8 = 0, f4 = 0;
        // Any key that is not F8 must be an F4 aimed at the player, so an unexpected key fails
        // here instead of being skipped.
        for (const StopKey& k : keys) {
            if (k.virtualKey == kVirtualKeyF8) {
                ++f8;
                EXPECT_EQ(k.target, StopTarget::autoClicker);
            } else {
                EXPECT_EQ(k.virtualKey, kVirtualKeyF4);
                EXPECT_EQ(k.target, StopTarget::player);
                ++f4;
            }
        }
        EXPECT_EQ(f8, c.f8) << static_cast<int>(c.mode) << c.clicking << c.playing;
        EXPECT_EQ(f4, c.f4) << static_cast<int>(c.mode) << c.clicking << c.playing;
    }
}

TEST(StopKeys, EveryModifierCombinationOnceWithAnIdOfItsOwn) {
    std::set<int> ids;
    for (const auto mode : {HotkeyMode::autoClick, HotkeyMode::recordReplay}) {
        std::set<unsigned> combinations;
        // Both activities count as running so the mode returns all of its keys; ids share one set
        // across modes, so an id reused between modes also fails.
        for (const StopKey& k : stopKeysWanted(mode, true, true)) {
            EXPECT_TRUE(ids.insert(k.id).second) << k.id;
            EXPECT_TRUE(combinations.insert(k.modifiers).second) << k.modifiers;
            EXPECT_NE(k.modifiers, 0u);  // the plain key stays the mode's own toggle
            EXPECT_EQ(k.modifiers & ~(kModAlt | kModControl | kModShift | kModWin), 0u);
        }
        EXPECT_EQ(combinations.size(), 15u);
    }
    // Stop keys must not take the toggle ids, which register the plain keys.
    for (const int modeId : {kHotkeyRecordToggle, kHotkeyPlaybackToggle, kHotkeyAutoClickToggle})
        EXPECT_EQ(ids.count(modeId), 0u);
}

}  // namespace
}  // namespace vorsk
