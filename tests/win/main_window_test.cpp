#include "recordings/storage_setup.h"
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
#include "support/user_input.h"

namespace vorsk {
namespace {

using test::heldModifierCombinations;
using test::keyIsHeld;


class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        values.runDirectory = test::makeTempRunDir(L"mw");
        prepareStorage(values.runDirectory);  // as the start-up does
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

// Keys chosen by the user are registered with their modifiers under the same ids, and the
// captions name them; a side button is no hotkey, and the mouse hook watches for it.
TEST(MainWindowKeys, ChosenKeysAreRegisteredAndNamed) {
    ProgramValues values;
    values.runDirectory = test::makeTempRunDir(L"mwk");
    Settings chosen;
    chosen.autoClickKey = ActivityKey{VK_F6};
    chosen.replayKey = ActivityKey{VK_F9, Modifiers::ctrl};
    chosen.recordKey = ActivityKey{kVirtualKeySideBack};
    {
        MainWindow window(values);
        window.useSettings(chosen, nullptr);
        prepareStorage(values.runDirectory);  // as the start-up does
        ASSERT_TRUE(window.create(SW_SHOWNOACTIVATE));
        const MainControls& c = window.controls();
        EXPECT_EQ(window.hotkeys().ids(), std::vector<int>{kHotkeyAutoClickToggle});
        EXPECT_TRUE(keyIsHeld(VK_F6));
        EXPECT_FALSE(keyIsHeld(VK_F8));
        EXPECT_EQ(windowText(c.按钮_鼠标连点_连点开关), "开始连点（F6键）");
        EXPECT_EQ(windowText(c.按钮_鼠标录制_录制开关), "开始录制（下侧键）");
        EXPECT_EQ(windowText(c.按钮_鼠标录制_回放开关), "开始回放（Ctrl键 + F9键）");

        SendMessageW(c.按钮_菜单_鼠标键盘录制, BM_CLICK, 0, 0);
        test::pumpMessages();
        EXPECT_EQ(window.hotkeys().ids(), std::vector<int>{kHotkeyPlaybackToggle});
        EXPECT_TRUE(keyIsHeld(VK_F9, MOD_CONTROL));
        EXPECT_FALSE(keyIsHeld(VK_F9));
        EXPECT_FALSE(keyIsHeld(VK_F4));
        DestroyWindow(window.hwnd());
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
    }
    EXPECT_FALSE(keyIsHeld(VK_F9, MOD_CONTROL)) << "let go with the window";
    test::removeRunDir(values.runDirectory);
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

    std::vector<INPUT> user{test::keyInput(VK_CONTROL, false), test::keyInput(VK_SHIFT, false), test::keyInput(VK_F8, false),
                            test::keyInput(VK_F8, false)};  // an auto-repeat
    SendInput(static_cast<UINT>(user.size()), user.data(), sizeof(INPUT));
    ASSERT_TRUE(test::pumpUntil([&] { return windowText(toggle) == "开始连点（F8键）"; }));
    EXPECT_EQ(window.autoClick().runningIntervalMs(), 0);
    EXPECT_EQ(f8Seen(), std::vector<std::string>{});
    // Still down: still watched, so a further repeat starts nothing.
    INPUT repeat = test::keyInput(VK_F8, false);
    SendInput(1, &repeat, sizeof(INPUT));
    test::pumpMessages();
    EXPECT_EQ(windowText(toggle), "开始连点（F8键）");
    EXPECT_FALSE(keyIsHeld(VK_F8));
    user = {test::keyInput(VK_F8, true), test::keyInput(VK_SHIFT, true), test::keyInput(VK_CONTROL, true)};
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

// At a new DPI every control is placed again: the top row from the client area, the pages' controls
// from the tab's page area, each at its 96-DPI place and size scaled; the window holds the tab and
// its margin; the list's columns follow.
TEST_F(MainWindowTest, ADpiChangePlacesEveryControlAgain) {
    const MainControls& c = window.controls();
    RECT suggested{60, 70, 60 + 600, 70 + 500};
    SendMessageW(c.window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    const auto s = [](int v) { return MulDiv(v, 144, 96); };
    const auto inClient = [&](HWND control) {
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(HWND_DESKTOP, c.window, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    const RECT tab = inClient(c.高级选择夹1);
    EXPECT_EQ(tab.left, s(8));
    EXPECT_EQ(tab.top, s(48));
    RECT page = tab;
    SendMessageW(c.高级选择夹1, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    struct Case { HWND control; bool onPage; int x, y, width, height; };
    const Case cases[] = {
        {c.按钮_菜单_鼠标连点, false, 8, 8, 80, 32},
        {c.按钮_菜单_鼠标键盘录制, false, 96, 8, 96, 32},
        {c.按钮_菜单_设置, false, 200, 8, 64, 32},
        {c.单选框_鼠标连点_鼠标左键, true, 16, 8, 72, 32},
        {c.编辑框_鼠标连点_键盘按键, true, 96, 48, 232, 32},
        {c.选择框_鼠标连点_点击固定位置, true, 16, 128, 112, 32},
        {c.编辑框_鼠标连点_固定位置X, true, 128, 128, 40, 32},
        {c.编辑框_鼠标连点_固定位置Y, true, 176, 128, 40, 32},
        {c.按钮_鼠标连点_选取位置, true, 224, 128, 104, 32},
        {c.选择框_鼠标连点_点击次数达到, true, 16, 168, 112, 32},
        {c.编辑框_鼠标连点_点击次数, true, 128, 168, 56, 32},
        {c.按钮_鼠标连点_连点开关, true, 208, 88, 120, 32},
        {c.超级列表框_鼠标录制_录制列表, true, 8, 8, 328, 72},
        {c.按钮_鼠标录制_回放开关, true, 208, 128, 129, 32},
        {c.编辑框_鼠标录制_操作增加随机间隔_最大间隔, true, 272, 168, 40, 32},
    };
    for (const Case& k : cases) {
        const RECT r = inClient(k.control);
        const POINT origin = k.onPage ? POINT{page.left, page.top} : POINT{0, 0};
        EXPECT_EQ(r.left, origin.x + s(k.x)) << windowText(k.control);
        EXPECT_EQ(r.top, origin.y + s(k.y)) << windowText(k.control);
        EXPECT_EQ(r.right - r.left, s(k.width)) << windowText(k.control);
        EXPECT_EQ(r.bottom - r.top, s(k.height)) << windowText(k.control);
    }
    EXPECT_EQ(SendMessageW(c.超级列表框_鼠标录制_录制列表, LVM_GETCOLUMNWIDTH, 2, 0), s(95));
    // At least: the frame is measured at the new DPI, and Wine draws it at the system's.
    RECT client{};
    GetClientRect(c.window, &client);
    EXPECT_GE(client.right, tab.right + s(8));
    EXPECT_GE(client.bottom, tab.bottom + s(8));
    RECT outer{};
    GetWindowRect(c.window, &outer);
    EXPECT_EQ(outer.left, 60);
    EXPECT_EQ(outer.top, 70);
}

}  // namespace
}  // namespace vorsk
