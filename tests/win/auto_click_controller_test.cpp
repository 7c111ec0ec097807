// The auto-clicker on the real main window: captions, the interval read at start, and the input
// each tick sends as the system's low-level hooks see it.
#include "autoclick/auto_click_controller_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/wide.h"
#include "recordings/storage_setup.h"
#include "shell/main_window_win.h"
#include "toolkit/window_text.h"
#include "support/input_hook_recorder.h"
#include "support/box_watcher.h"
#include "support/message_pump.h"
#include "support/temp_run_dir.h"
#include "support/test_window.h"

namespace vorsk {
namespace {

using Lines = std::vector<std::string>;

class AutoClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        values.runDirectory = test::makeTempRunDir(L"ac");
        prepareStorage(values.runDirectory);  // as the start-up does
        ASSERT_TRUE(window.create(SW_SHOWNOACTIVATE));
        // Clicks land at the cursor: keep it off every window of this test.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
        ASSERT_TRUE(hooks.installed());
    }
    void TearDown() override {
        window.stopActivities();
        if (IsWindow(window.hwnd())) DestroyWindow(window.hwnd());
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
        test::removeRunDir(values.runDirectory);
    }
    const MainControls& c() const { return window.controls(); }
    std::string caption() const { return windowText(c().按钮_鼠标连点_连点开关); }
    void pressToggle() {
        SendMessageW(c().按钮_鼠标连点_连点开关, BM_CLICK, 0, 0);
        test::pumpMessages();
    }
    // As a user's click does: the option checks itself, its group follows, the window is told.
    void choose(HWND option) {
        SendMessageW(option, BM_CLICK, 0, 0);
        ASSERT_EQ(SendMessageW(option, BM_GETCHECK, 0, 0), BST_CHECKED);
    }
    // A key pressed in the key box, with Ctrl held when asked (the box reads this thread's key
    // state): the box shows it and the clicker strikes it.
    void captureKey(int vk, bool ctrl = false) {
        BYTE state[256]{};
        GetKeyboardState(state);
        const BYTE before = state[VK_CONTROL];
        state[VK_CONTROL] = ctrl ? 0x80 : 0;
        SetKeyboardState(state);
        SendMessageW(c().编辑框_鼠标连点_键盘按键, WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
        state[VK_CONTROL] = before;
        SetKeyboardState(state);
    }
    // Waits, without pumping this thread, until the hooks have seen `line` (scan codes left out).
    bool waitSeen(const std::string& line) {
        return hooks.waitUntil([&](const std::vector<test::HookEvent>& events) {
            return std::any_of(events.begin(), events.end(), [&](const test::HookEvent& e) {
                const std::string d = test::describe(e);
                return d.substr(0, d.find(" sc=")) == line;
            });
        });
    }
    // Waits until the hooks have seen `count` events other than cursor moves.
    bool waitCount(std::size_t count) {
        return hooks.waitUntil([&](const std::vector<test::HookEvent>& events) {
            return static_cast<std::size_t>(std::count_if(events.begin(), events.end(), [](const test::HookEvent& e) {
                       return e.message != WM_MOUSEMOVE;
                   })) >= count;
        });
    }
    Lines collectNow() { return withoutScanCodes(hooks.collect().described()); }
    // What a tick sends: cursor moves (the window system's own) are left out, and scan codes are
    // the synthesis' business, tested with it.
    static Lines withoutScanCodes(const Lines& lines) {
        Lines out;
        for (const auto& line : lines)
            if (line != "move") out.push_back(line.substr(0, line.find(" sc=")));
        return out;
    }

    ProgramValues values;
    MainWindow window{values};
    test::InputHookRecorder hooks;
};

// Keyboard mode with an empty key text: ticks run and send nothing, so captions can be checked
// without input going anywhere. An interval the clicker cannot keep starts nothing: the caption
// stays and the notice says why.
TEST_F(AutoClickTest, IntervalTextDecidesWhetherItTicks) {
    struct Case { const char* text; int intervalMs; };
    const Case cases[] = {
        {"0.01", 10},  {"1.5", 1500}, {"0.001", 1},  {"１.５", 1500}, {" 2", 2000},
        {"0", 0},      {"0.0009", 0}, {"-1", 0},     {"abc", 0},     {"", 0},
        {"1e30", 2147483647},  // saturates instead of wrapping into a negative interval
    };
    choose(c().单选框_鼠标连点_键盘按键);
    EXPECT_EQ(caption(), kAutoClickStartCaption);
    for (const auto& k : cases) {
        setWindowText(c().编辑框_鼠标连点_间隔时间, k.text);
        if (k.intervalMs == 0) {
            test::BoxSeen seen;
            {
                test::BoxWatcher watcher(seen, IDOK);
                pressToggle();
            }
            EXPECT_TRUE(seen.found) << k.text;
            EXPECT_EQ(seen.text, L"间隔时间不能小于0.001秒") << k.text;
            EXPECT_EQ(seen.title, L"友情提醒") << k.text;
            EXPECT_EQ(caption(), kAutoClickStartCaption) << k.text;
            EXPECT_EQ(window.autoClick().runningIntervalMs(), 0) << k.text;
            continue;
        }
        pressToggle();
        EXPECT_EQ(caption(), kAutoClickStopCaption) << k.text;
        EXPECT_EQ(window.autoClick().runningIntervalMs(), k.intervalMs) << k.text;
        // The interval is read once: a new text changes nothing while it runs.
        setWindowText(c().编辑框_鼠标连点_间隔时间, "5");
        EXPECT_EQ(window.autoClick().runningIntervalMs(), k.intervalMs) << k.text;
        pressToggle();
        EXPECT_EQ(caption(), kAutoClickStartCaption) << k.text;
        EXPECT_EQ(window.autoClick().runningIntervalMs(), 0) << k.text;
    }
}

TEST_F(AutoClickTest, EachTickSendsTheChosenAction) {
    struct Case { HWND MainControls::*option; int vk; bool ctrl; const char* keyText; Lines action; };
    const Case cases[] = {
        {&MainControls::单选框_鼠标连点_鼠标左键, 0, false, "", {"lbuttondown", "lbuttonup"}},
        {&MainControls::单选框_鼠标连点_鼠标中键, 0, false, "", {"mbuttondown", "mbuttonup"}},
        {&MainControls::单选框_鼠标连点_鼠标右键, 0, false, "", {"rbuttondown", "rbuttonup"}},
        {&MainControls::单选框_鼠标连点_键盘按键, 127, false, "F16键", {"keydown 127", "keyup 127"}},
        {&MainControls::单选框_鼠标连点_键盘按键, 127, true, "Ctrl键 + F16键",
         {"keydown 17", "keydown 127", "keyup 127", "keyup 17"}},
    };
    setWindowText(c().编辑框_鼠标连点_间隔时间, "0.005");
    for (const auto& k : cases) {
        choose(c().*k.option);
        if (k.vk != 0) {
            captureKey(k.vk, k.ctrl);
            EXPECT_EQ(windowText(c().编辑框_鼠标连点_键盘按键), k.keyText);
        }
        collectNow();
        pressToggle();
        // The ticks run on their own thread: this one waits without handling a message.
        EXPECT_TRUE(waitCount(3 * k.action.size())) << k.keyText;
        pressToggle();
        // Stopped: every tick has ended, so the marker comes after all of them.
        const Lines seen = collectNow();
        ASSERT_GE(seen.size(), 3 * k.action.size()) << k.keyText;
        // Whole actions, one after another.
        for (std::size_t i = 0; i + k.action.size() <= seen.size(); i += k.action.size())
            EXPECT_EQ(Lines(seen.begin() + i, seen.begin() + i + k.action.size()), k.action) << k.keyText << " #" << i;
        // Stopped: no tick runs after the stop returned.
        collectNow();
        test::pumpMessages();
        EXPECT_EQ(collectNow(), Lines{}) << k.keyText;
    }
}

// The ticks read a snapshot of the options that every change of a control refreshes: each change
// while it runs shows in the ticks after it, and the choices never go back.
TEST_F(AutoClickTest, OptionsAreReadAtEveryTick) {
    setWindowText(c().编辑框_鼠标连点_间隔时间, "0.005");
    choose(c().单选框_鼠标连点_鼠标左键);
    collectNow();
    pressToggle();
    EXPECT_TRUE(waitSeen("lbuttonup"));
    choose(c().单选框_鼠标连点_鼠标右键);
    EXPECT_TRUE(waitSeen("rbuttonup"));
    captureKey(127);  // F16
    choose(c().单选框_鼠标连点_键盘按键);
    EXPECT_TRUE(waitSeen("keyup 127"));
    captureKey(126);  // F15: the key alone changes
    EXPECT_TRUE(waitSeen("keyup 126"));
    window.stopActivities();  // the exit clean-up stops it too
    const Lines seen = collectNow();
    const auto phase = [](const std::string& line) {
        if (line.starts_with("lbutton")) return 0;
        if (line.starts_with("rbutton")) return 1;
        if (line.ends_with(" 127")) return 2;
        if (line.ends_with(" 126")) return 3;
        return -1;
    };
    std::vector<int> phases;
    for (const auto& line : seen) phases.push_back(phase(line));
    EXPECT_TRUE(std::is_sorted(phases.begin(), phases.end()));
    for (int p = 0; p <= 3; ++p) EXPECT_NE(std::find(phases.begin(), phases.end(), p), phases.end()) << p;
    test::pumpMessages();
    EXPECT_EQ(collectNow(), Lines{});
}

// "点击次数达到 N 次后停止": exactly N clicks, then the clicker stops by itself as any stop does; with
// "点击固定位置" each click lands on the point, wherever the cursor was.
TEST_F(AutoClickTest, AFixedPointAndAClickLimit) {
    setWindowText(c().编辑框_鼠标连点_间隔时间, "0.005");
    choose(c().单选框_鼠标连点_鼠标右键);
    SendMessageW(c().选择框_鼠标连点_点击次数达到, BM_CLICK, 0, 0);
    setWindowText(c().编辑框_鼠标连点_点击次数, "7");
    SendMessageW(c().选择框_鼠标连点_点击固定位置, BM_CLICK, 0, 0);
    const int x = GetSystemMetrics(SM_CXSCREEN) - 5, y = GetSystemMetrics(SM_CYSCREEN) - 7;
    setWindowText(c().编辑框_鼠标连点_固定位置X, std::to_string(x));
    setWindowText(c().编辑框_鼠标连点_固定位置Y, std::to_string(y));
    SetCursorPos(x - 100, y - 100);
    collectNow();
    pressToggle();
    ASSERT_TRUE(test::pumpUntil([&] { return caption() == kAutoClickStartCaption; })) << "stopped by itself";
    const Lines seen = collectNow();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "rbuttonup"), 7);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "rbuttondown"), 7);
    POINT at{};
    GetCursorPos(&at);
    EXPECT_EQ(at.x, x);
    EXPECT_EQ(at.y, y);

    // A limit of 0 starts nothing, and says so.
    setWindowText(c().编辑框_鼠标连点_点击次数, "0");
    test::BoxSeen box;
    {
        test::BoxWatcher watcher(box, IDOK);
        pressToggle();
    }
    EXPECT_EQ(box.text, L"点击次数必须大于0");
    EXPECT_EQ(caption(), kAutoClickStartCaption);
}

}  // namespace
}  // namespace vorsk
