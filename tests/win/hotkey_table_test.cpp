/*
 * Tests HotkeyTable against the system's real hotkey registry. Each test gets a TestWindow whose
 * handle the table registers its keys on. The helper keyIsFree checks from a second window whether
 * a key and modifier set is still held anywhere, so each check shows what the table really left
 * registered, not only what its ids() list says. The cases cover refusing id 0, replacing by id,
 * removing from the middle, handling, clearing, destruction, a key already held elsewhere, and a
 * handler that clears the table.
 */
#include "hotkeys/hotkey_table_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/test_window.h"

namespace vorsk {
namespace {

using test::TestWindow;

// True when another window can take the key right now, i.e. nothing holds it system-wide.
bool keyIsFree(UINT vk, Modifiers modifiers = Modifiers::none) {
    // RegisterHotKey fails while any window holds the same key with the same modifiers. A
    // successful probe is undone at once so the probe itself never holds the key for a later
    // check.
    TestWindow other;
    const bool ok = RegisterHotKey(other.hwnd(), 77, hotkeyFlagsOf(modifiers), vk) != 0;
    if (ok) UnregisterHotKey(other.hwnd(), 77);
    return ok;
}

// window is declared before table, so the table is built on a live handle and destroyed first,
// releasing its keys while that handle still exists.
class HotkeyTableTest : public ::testing::Test {
protected:
    TestWindow window;
    HotkeyTable table{window.hwnd()};
};

TEST_F(HotkeyTableTest, IdZeroIsRefused) {
    EXPECT_FALSE(table.add(0, Modifiers::none, VK_F8, [] {}));
    EXPECT_TRUE(table.ids().empty());
    EXPECT_TRUE(keyIsFree(VK_F8));
    EXPECT_FALSE(table.remove(0));
}

// Re-adding id 1 drops the F8 registration and its handler, so handle(1) runs only the second
// lambda: first stays 0 and second becomes 1.
TEST_F(HotkeyTableTest, ReAddingAnIdReplacesKeyAndHandler) {
    int first = 0, second = 0;
    ASSERT_TRUE(table.add(1, Modifiers::none, VK_F8, [&] { ++first; }));
    ASSERT_TRUE(table.add(1, Modifiers::none, VK_F9, [&] { ++second; }));
    EXPECT_EQ(table.ids(), std::vector<int>{1});
    EXPECT_TRUE(keyIsFree(VK_F8));
    EXPECT_FALSE(keyIsFree(VK_F9));
    EXPECT_TRUE(table.handle(1));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// The registry tells modifier sets apart: with Ctrl+Alt+F9 held, Ctrl+F9 and plain F9 are still
// free, which shows the flags from hotkeyFlagsOf reached RegisterHotKey.
TEST_F(HotkeyTableTest, ModifiersAreRegisteredAsTheSystemsFlags) {
    ASSERT_TRUE(table.add(1, Modifiers::ctrl | Modifiers::alt, VK_F9, [] {}));
    EXPECT_FALSE(keyIsFree(VK_F9, Modifiers::ctrl | Modifiers::alt));
    EXPECT_TRUE(keyIsFree(VK_F9, Modifiers::ctrl));
    EXPECT_TRUE(keyIsFree(VK_F9));
}

TEST_F(HotkeyTableTest, RemovingFromTheMiddleKeepsTheOrder) {
    // Ids 5, 6 and 7 map to F5, F6 and F7, so removing id 6 must free exactly F6.
    for (int id : {5, 6, 7}) ASSERT_TRUE(table.add(id, Modifiers::none, VK_F5 + (id - 5), [] {}));
    EXPECT_TRUE(table.remove(6));
    EXPECT_EQ(table.ids(), (std::vector<int>{5, 7}));
    EXPECT_FALSE(table.remove(6));  // no longer in the table
    EXPECT_TRUE(keyIsFree(VK_F6));
}

TEST_F(HotkeyTableTest, OnlyKnownIdsAreHandled) {
    int runs = 0;
    ASSERT_TRUE(table.add(3, Modifiers::none, VK_F8, [&] { ++runs; }));
    EXPECT_TRUE(table.handle(3));
    EXPECT_FALSE(table.handle(9));  // left to the window's procedure
    EXPECT_EQ(runs, 1);
}

TEST_F(HotkeyTableTest, ClearingAndGoingReleaseEveryKey) {
    table.clear();  // nothing held: nothing happens
    ASSERT_TRUE(table.add(1, Modifiers::none, VK_F8, [] {}));
    ASSERT_TRUE(table.add(2, Modifiers::none, VK_F4, [] {}));
    table.clear();
    EXPECT_TRUE(table.ids().empty());
    EXPECT_TRUE(keyIsFree(VK_F8));
    EXPECT_TRUE(keyIsFree(VK_F4));
    {
        HotkeyTable scoped(window.hwnd());
        ASSERT_TRUE(scoped.add(1, Modifiers::none, VK_F8, [] {}));
        EXPECT_FALSE(keyIsFree(VK_F8));
    }
    EXPECT_TRUE(keyIsFree(VK_F8));
}

TEST_F(HotkeyTableTest, KeyHeldElsewhereIsNotRegistered) {
    TestWindow other;
    ASSERT_TRUE(RegisterHotKey(other.hwnd(), 50, 0, VK_F8));
    ASSERT_TRUE(table.add(1, Modifiers::none, VK_F4, [] {}));
    EXPECT_FALSE(table.add(1, Modifiers::none, VK_F8, [] {}));
    EXPECT_TRUE(table.ids().empty());  // the earlier registration of id 1 is gone too
    EXPECT_TRUE(keyIsFree(VK_F4));
    UnregisterHotKey(other.hwnd(), 50);
}

// The handler empties the table while handle(1) is still running, so handle must not use the entry
// after calling its handler.
TEST_F(HotkeyTableTest, AHandlerMayClearTheTable) {
    ASSERT_TRUE(table.add(1, Modifiers::none, VK_F8, [this] { table.clear(); }));
    EXPECT_TRUE(table.handle(1));
    EXPECT_TRUE(table.ids().empty());
    EXPECT_TRUE(keyIsFree(VK_F8));
}

}  // namespace
}  // namespace vorsk
