#include "hotkeys/hotkey_table_win.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_window.h"

namespace vorsk {
namespace {

using test::TestWindow;

WNDPROC currentProc(HWND w) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC)); }

std::vector<int> ids(HWND w) {
    std::vector<int> out;
    if (const HotkeyTable* t = hotkeyTableOf(w))
        for (const auto& e : t->entries) out.push_back(e.id);
    return out;
}

// True when another window can take the key right now, i.e. nothing holds it system-wide.
bool keyIsFree(UINT vk) {
    TestWindow other;
    const bool ok = RegisterHotKey(other.hwnd(), 77, 0, vk) != 0;
    if (ok) UnregisterHotKey(other.hwnd(), 77);
    return ok;
}

class HotkeyTableTest : public ::testing::Test {
protected:
    void TearDown() override { unregisterAllHotkeys(window.hwnd()); }
    TestWindow window;
};

TEST_F(HotkeyTableTest, IdZeroIsRefused) {
    EXPECT_EQ(registerHotkey(window.hwnd(), 0, VK_F8, [] {}, 0), 0);
    EXPECT_EQ(hotkeyTableOf(window.hwnd()), nullptr);
    EXPECT_EQ(GetPropW(window.hwnd(), L"HOTKEYLIST"), nullptr);
    EXPECT_TRUE(keyIsFree(VK_F8));
    EXPECT_EQ(unregisterHotkey(window.hwnd(), 0), 0);
}

TEST_F(HotkeyTableTest, TableLifetimeSubclassesOnceAndRestores) {
    const HWND w = window.hwnd();
    ASSERT_EQ(currentProc(w), TestWindow::ownProc());
    ASSERT_EQ(registerHotkey(w, 0, VK_F8, [] {}, 1), 1);
    EXPECT_NE(GetPropW(w, L"HOTKEYLIST"), nullptr);
    EXPECT_EQ(currentProc(w), &hotkeyWindowProc);
    EXPECT_FALSE(keyIsFree(VK_F8));
    ASSERT_EQ(registerHotkey(w, 0, VK_F4, [] {}, 2), 1);
    EXPECT_EQ(hotkeyTableOf(w)->previousWindowProc, TestWindow::ownProc());  // not our own procedure

    EXPECT_NE(unregisterHotkey(w, 1), 0);
    EXPECT_NE(GetPropW(w, L"HOTKEYLIST"), nullptr);
    EXPECT_NE(unregisterHotkey(w, 2), 0);  // the last entry takes the table with it
    EXPECT_EQ(GetPropW(w, L"HOTKEYLIST"), nullptr);
    EXPECT_EQ(currentProc(w), TestWindow::ownProc());
    EXPECT_TRUE(keyIsFree(VK_F8));
    EXPECT_TRUE(keyIsFree(VK_F4));

    ASSERT_EQ(registerHotkey(w, 0, VK_F8, [] {}, 3), 1);  // subclassed again
    EXPECT_EQ(currentProc(w), &hotkeyWindowProc);
    EXPECT_EQ(hotkeyTableOf(w)->previousWindowProc, TestWindow::ownProc());
}

TEST_F(HotkeyTableTest, ReRegisteringAnIdReplacesKeyAndHandler) {
    const HWND w = window.hwnd();
    int first = 0, second = 0;
    ASSERT_EQ(registerHotkey(w, 0, VK_F8, [&] { ++first; }, 1), 1);
    ASSERT_EQ(registerHotkey(w, 0, VK_F9, [&] { ++second; }, 1), 1);
    EXPECT_EQ(ids(w), std::vector<int>{1});
    EXPECT_TRUE(keyIsFree(VK_F8));
    EXPECT_FALSE(keyIsFree(VK_F9));
    SendMessageW(w, WM_HOTKEY, 1, MAKELPARAM(0, VK_F9));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(HotkeyTableTest, RemovingFromTheMiddleKeepsTheOrder) {
    const HWND w = window.hwnd();
    for (int id : {5, 6, 7}) ASSERT_EQ(registerHotkey(w, 0, VK_F5 + (id - 5), [] {}, id), 1);
    EXPECT_NE(unregisterHotkey(w, 6), 0);
    EXPECT_EQ(ids(w), (std::vector<int>{5, 7}));
    EXPECT_EQ(unregisterHotkey(w, 6), 0);  // no longer in the table
    EXPECT_TRUE(keyIsFree(VK_F6));
}

TEST_F(HotkeyTableTest, HotkeyMessagesAreRouted) {
    const HWND w = window.hwnd();
    int runs = 0;
    ASSERT_EQ(registerHotkey(w, 0, VK_F8, [&] { ++runs; }, 3), 1);
    SendMessageW(w, WM_HOTKEY, 3, 0);
    SendMessageW(w, WM_HOTKEY, 9, 0);  // unknown id: the previous procedure gets it
    SendMessageW(w, WM_USER + 1, 42, 0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(window.received(WM_HOTKEY), std::vector<WPARAM>{9});
    EXPECT_EQ(window.received(WM_USER + 1), std::vector<WPARAM>{42});
}

TEST_F(HotkeyTableTest, UnregisterAllReleasesEveryKey) {
    const HWND w = window.hwnd();
    unregisterAllHotkeys(w);  // no table: nothing happens
    EXPECT_EQ(currentProc(w), TestWindow::ownProc());
    ASSERT_EQ(registerHotkey(w, 0, VK_F8, [] {}, 1), 1);
    ASSERT_EQ(registerHotkey(w, 0, VK_F4, [] {}, 2), 1);
    unregisterAllHotkeys(w);
    EXPECT_EQ(GetPropW(w, L"HOTKEYLIST"), nullptr);
    EXPECT_EQ(currentProc(w), TestWindow::ownProc());
    EXPECT_TRUE(keyIsFree(VK_F8));
    EXPECT_TRUE(keyIsFree(VK_F4));
}

TEST_F(HotkeyTableTest, KeyHeldElsewhereIsNotRegistered) {
    TestWindow other;
    ASSERT_TRUE(RegisterHotKey(other.hwnd(), 50, 0, VK_F8));
    int runs = 0;
    ASSERT_EQ(registerHotkey(window.hwnd(), 0, VK_F4, [&] { ++runs; }, 1), 1);
    EXPECT_EQ(registerHotkey(window.hwnd(), 0, VK_F8, [&] { ++runs; }, 1), 0);
    EXPECT_TRUE(ids(window.hwnd()).empty());  // the earlier registration of id 1 is gone too
    UnregisterHotKey(other.hwnd(), 50);
}

TEST_F(HotkeyTableTest, HandlerMayRemoveTheTable) {
    const HWND w = window.hwnd();
    ASSERT_EQ(registerHotkey(w, 0, VK_F8, [w] { unregisterAllHotkeys(w); }, 1), 1);
    SendMessageW(w, WM_HOTKEY, 1, 0);
    EXPECT_EQ(hotkeyTableOf(w), nullptr);
    EXPECT_EQ(currentProc(w), TestWindow::ownProc());
}

}  // namespace
}  // namespace vorsk
