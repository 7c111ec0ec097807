#include "shell/main_window_win.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/wide.h"
#include "toolkit/window_text.h"
#include "input/system_input_win.h"
#include "support/hotkey_probe.h"
#include "support/input_hook_recorder.h"
#include "support/message_pump.h"
#include "support/temp_run_dir.h"
#include "support/test_window.h"

namespace vorsk {
namespace {

using test::heldModifierCombinations;
using test::keyIsHeld;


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
    EXPECT_EQ(window.hotkeys().ids(), std::vector<int>{kHotkeyAutoClickToggle});
    EXPECT_TRUE(keyIsHeld(VK_F8));
    EXPECT_FALSE(keyIsHeld(VK_F4));

    for (int round = 0; round < 2; ++round) {  // pressing a mode button twice changes nothing
        click(c.按钮_菜单_鼠标键盘录制);
        EXPECT_EQ(window.hotkeys().ids(), (std::vector<int>{kHotkeyRecordToggle, kHotkeyPlaybackToggle}));
        EXPECT_TRUE(keyIsHeld(VK_F8));
        EXPECT_TRUE(keyIsHeld(VK_F4));
        EXPECT_EQ(SendMessageW(c.高级选择夹1, TCM_GETCURSEL, 0, 0), 1);
        EXPECT_TRUE(IsWindowVisible(c.按钮_鼠标录制_录制开关));
        EXPECT_FALSE(IsWindowVisible(c.按钮_鼠标连点_连点开关));
    }
    for (int round = 0; round < 2; ++round) {
        click(c.按钮_菜单_鼠标连点);
        EXPECT_EQ(window.hotkeys().ids(), std::vector<int>{kHotkeyAutoClickToggle});
        EXPECT_TRUE(keyIsHeld(VK_F8));
        EXPECT_FALSE(keyIsHeld(VK_F4));
        EXPECT_EQ(SendMessageW(c.高级选择夹1, TCM_GETCURSEL, 0, 0), 0);
    }
}

INPUT userKey(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

// While the clicker runs, F8 is watched in the input hook instead of registered: the clicker's
// own Ctrl+F8 reaches the windows and goes on; the user's Ctrl+Shift+F8 stops it and reaches no
// window, nor do its auto-repeats; once it is up, the plain F8 is a hotkey again.
TEST_F(MainWindowTest, WhileTheClickerRunsItsOwnF8GoesThroughAndTheUsersStopsIt) {
    const MainControls& c = window.controls();
    const HWND toggle = c.按钮_鼠标连点_连点开关;
    test::InputHookRecorder seen;  // installed first: sees only what the program's hook lets through
    ASSERT_TRUE(seen.installed());
    ASSERT_TRUE(seen.collect().ok);
    const auto f8Seen = [&] {
        std::vector<std::string> out;
        for (const auto& e : seen.collect().events)
            if (e.vkCode == VK_F8) out.push_back(e.message == WM_KEYDOWN ? "down" : "up");
        return out;
    };
    SetWindowTextW(c.编辑框_鼠标连点_间隔时间, L"600");  // no click during the test
    click(toggle);
    ASSERT_EQ(windowText(toggle), "停止连点（F8键）");
    EXPECT_FALSE(keyIsHeld(VK_F8));
    EXPECT_EQ(heldModifierCombinations(VK_F8), 0);

    SystemInput own;
    const int ctrlF8[] = {VK_CONTROL, VK_F8};
    own.strikeKeyCombination(ctrlF8);
    test::pumpMessages();
    EXPECT_EQ(f8Seen(), (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(windowText(toggle), "停止连点（F8键）");

    // Switching modes stops nothing; the hook follows the mode's keys.
    click(c.按钮_菜单_鼠标键盘录制);
    EXPECT_FALSE(keyIsHeld(VK_F8));
    EXPECT_FALSE(keyIsHeld(VK_F4));
    click(c.按钮_菜单_鼠标连点);

    std::vector<INPUT> user{userKey(VK_CONTROL, false), userKey(VK_SHIFT, false), userKey(VK_F8, false),
                            userKey(VK_F8, false)};  // an auto-repeat
    SendInput(static_cast<UINT>(user.size()), user.data(), sizeof(INPUT));
    ASSERT_TRUE(test::pumpUntil([&] { return windowText(toggle) == "开始连点（F8键）"; }));
    EXPECT_EQ(window.autoClick().runningIntervalMs(), 0);
    EXPECT_EQ(f8Seen(), std::vector<std::string>{});
    // Still down: still watched, so a further repeat starts nothing.
    INPUT repeat = userKey(VK_F8, false);
    SendInput(1, &repeat, sizeof(INPUT));
    test::pumpMessages();
    EXPECT_EQ(windowText(toggle), "开始连点（F8键）");
    EXPECT_FALSE(keyIsHeld(VK_F8));
    user = {userKey(VK_F8, true), userKey(VK_SHIFT, true), userKey(VK_CONTROL, true)};
    SendInput(static_cast<UINT>(user.size()), user.data(), sizeof(INPUT));
    ASSERT_TRUE(test::pumpUntil([&] { return keyIsHeld(VK_F8); }));
    EXPECT_EQ(f8Seen(), std::vector<std::string>{"up"});
    EXPECT_EQ(heldModifierCombinations(VK_F8), 0);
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
