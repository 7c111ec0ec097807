#include "shell/main_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/wide.h"
#include "hotkeys/hotkey_table.h"
#include "toolkit/window_text.h"
#include "support/hotkey_probe.h"
#include "support/temp_run_dir.h"
#include "support/test_window.h"

namespace vorsk {
namespace {

using test::heldModifierCombinations;
using test::keyIsHeld;

std::vector<int> boundIds(HWND w) {
    std::vector<int> ids;
    if (const HotkeyTable* t = hotkeyTableOf(w))
        for (const auto& e : t->entries) ids.push_back(e.id);
    return ids;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        values.runDirectory = test::makeTempRunDir(L"mw");
        ASSERT_TRUE(window.create(SW_SHOWNOACTIVATE));
    }
    void TearDown() override {
        if (IsWindow(window.hwnd())) DestroyWindow(window.hwnd());
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
        test::removeRunDir(values.runDirectory);
    }
    void click(HWND button) {
        SendMessageW(button, BM_CLICK, 0, 0);
        test::pumpMessages();
    }
    ProgramValues values;
    MainWindow window{values};
};

TEST_F(MainWindowTest, EachModeBindsExactlyItsHotkeys) {
    const MainControls& c = window.controls();
    EXPECT_EQ(boundIds(c.window), std::vector<int>{3});
    EXPECT_TRUE(keyIsHeld(VK_F8));
    EXPECT_FALSE(keyIsHeld(VK_F4));

    for (int round = 0; round < 2; ++round) {  // pressing a mode button twice changes nothing
        click(c.按钮_菜单_鼠标键盘录制);
        EXPECT_EQ(boundIds(c.window), (std::vector<int>{1, 2}));
        EXPECT_TRUE(keyIsHeld(VK_F8));
        EXPECT_TRUE(keyIsHeld(VK_F4));
        EXPECT_EQ(SendMessageW(c.高级选择夹1, TCM_GETCURSEL, 0, 0), 1);
        EXPECT_TRUE(IsWindowVisible(c.按钮_鼠标录制_录制开关));
        EXPECT_FALSE(IsWindowVisible(c.按钮_鼠标连点_连点开关));
    }
    for (int round = 0; round < 2; ++round) {
        click(c.按钮_菜单_鼠标连点);
        EXPECT_EQ(boundIds(c.window), std::vector<int>{3});
        EXPECT_TRUE(keyIsHeld(VK_F8));
        EXPECT_FALSE(keyIsHeld(VK_F4));
        EXPECT_EQ(SendMessageW(c.高级选择夹1, TCM_GETCURSEL, 0, 0), 0);
    }
}

TEST_F(MainWindowTest, F8WithModifiersStopsARunningAutoClickerAndIsHeldOnlyMeanwhile) {
    const MainControls& c = window.controls();
    const HWND toggle = c.按钮_鼠标连点_连点开关;
    SetWindowTextW(c.编辑框_鼠标连点_间隔时间, L"600");  // no click during the test
    EXPECT_EQ(heldModifierCombinations(VK_F8), 0);
    click(toggle);
    ASSERT_EQ(windowText(toggle), "停止连点（F8键）");
    EXPECT_EQ(heldModifierCombinations(VK_F8), 15);
    EXPECT_EQ(heldModifierCombinations(VK_F4), 0);
    // Switching modes stops nothing; the stop keys follow the mode's key.
    click(c.按钮_菜单_鼠标键盘录制);
    EXPECT_EQ(heldModifierCombinations(VK_F8), 0);
    click(c.按钮_菜单_鼠标连点);
    EXPECT_EQ(heldModifierCombinations(VK_F8), 15);
    // Ctrl+Shift+F8 arrives: the clicker stops and the combinations are let go.
    SendMessageW(c.window, WM_HOTKEY, test::stopKeyId(HotkeyMode::autoClick, MOD_CONTROL | MOD_SHIFT), 0);
    EXPECT_EQ(windowText(toggle), "开始连点（F8键）");
    EXPECT_EQ(window.autoClick().runningIntervalMs(), 0);
    EXPECT_EQ(heldModifierCombinations(VK_F8), 0);
    EXPECT_TRUE(keyIsHeld(VK_F8));  // the plain key stays the toggle
    // A stop key that arrives late starts nothing.
    SendMessageW(c.window, WM_HOTKEY, test::stopKeyId(HotkeyMode::autoClick, MOD_ALT), 0);
    EXPECT_EQ(windowText(toggle), "开始连点（F8键）");
}

TEST_F(MainWindowTest, DestructionLeavesNoHotkeyRegistered) {
    click(window.controls().按钮_菜单_鼠标键盘录制);
    ASSERT_TRUE(keyIsHeld(VK_F4));
    DestroyWindow(window.hwnd());
    test::pumpMessages();  // WM_QUIT from the destruction stays in the queue of this test thread
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
    EXPECT_FALSE(keyIsHeld(VK_F8));
    EXPECT_FALSE(keyIsHeld(VK_F4));
}

TEST_F(MainWindowTest, NumberBoxesFilterAndTidy) {
    const MainControls& c = window.controls();
    const HWND count = c.编辑框_鼠标录制_回放次数;
    SetWindowTextW(count, L"");
    for (wchar_t ch : std::wstring(L"12a3.-")) SendMessageW(count, WM_CHAR, ch, 0);
    wchar_t text[64];
    GetWindowTextW(count, text, 64);
    EXPECT_STREQ(text, L"123-");
    struct Case { HWND box; const wchar_t* typed; const wchar_t* tidy; };
    const Case cases[] = {
        {count, L"99999999999", L"2147483647"}, {count, L"0", L""}, {count, L"-5x", L"-5"},
        {c.编辑框_鼠标连点_间隔时间, L"0.0100", L"0.01"}, {c.编辑框_鼠标连点_间隔时间, L"0", L""},
        {c.编辑框_鼠标连点_间隔时间, L"1234567.8", L"1.23457e+06"},
        {c.编辑框_鼠标录制_操作增加随机间隔_最小间隔, L"0.010", L"0.010"},  // left as typed
    };
    for (const Case& k : cases) {
        SetWindowTextW(k.box, k.typed);
        SendMessageW(k.box, WM_KILLFOCUS, 0, 0);
        GetWindowTextW(k.box, text, 64);
        EXPECT_STREQ(text, k.tidy) << narrow(k.typed);
    }
}

}  // namespace
}  // namespace vorsk
