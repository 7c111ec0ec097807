// Synthetic input as the system's low-level hooks see it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "input/input_tag.h"
#include "input/system_input_win.h"
#include "support/input_hook_recorder.h"

namespace vorsk {
namespace {

using test::HookEvent;
using test::InputHookRecorder;
using Lines = std::vector<std::string>;

class Synthesis : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(hooks.installed());
        ASSERT_TRUE(hooks.collect().ok);  // nothing left over from before
    }

    // What the hooks saw since the last call; every event must be marked as injected and carry
    // the program's own tag, which the hooks get unchanged.
    Lines seen() {
        const auto batch = hooks.collect();
        EXPECT_TRUE(batch.ok) << "the marker key never reached the hooks";
        for (const HookEvent& e : batch.events) {
            const bool keyboard = e.message >= WM_KEYFIRST && e.message <= WM_KEYLAST;
            EXPECT_TRUE(e.flags & (keyboard ? LLKHF_INJECTED : LLMHF_INJECTED)) << test::describe(e);
            EXPECT_TRUE(isOwnInput(e.extraInfo)) << test::describe(e);
        }
        return batch.described();
    }

    InputHookRecorder hooks;
};

TEST_F(Synthesis, ClickIsDownThenUpWithNothingBetween) {
    struct Case { int button; Lines events; };
    const Case cases[] = {
        {kLeftButton, {"lbuttondown", "lbuttonup"}},
        {kRightButton, {"rbuttondown", "rbuttonup"}},
        {kMiddleButton, {"mbuttondown", "mbuttonup"}},
    };
    for (const auto& c : cases) {
        mouseButton(c.button, kButtonClick);
        EXPECT_EQ(seen(), c.events) << "button " << c.button;
    }
}

TEST_F(Synthesis, ButtonDownAndUpAreSingleEvents) {
    mouseButton(kLeftButton, kButtonDown);
    EXPECT_EQ(seen(), Lines{"lbuttondown"});
    mouseButton(kLeftButton, kButtonUp);
    EXPECT_EQ(seen(), Lines{"lbuttonup"});
    mouseButton(kRightButton, kButtonDown);
    mouseButton(kRightButton, kButtonUp);
    EXPECT_EQ(seen(), (Lines{"rbuttondown", "rbuttonup"}));
}

TEST_F(Synthesis, SideButtonsNameTheirButtonAndTheHorizontalWheelItsDistance) {
    mouseButton(kLowerSideButtonCode, kButtonDown);
    mouseButton(kLowerSideButtonCode, kButtonUp);
    mouseButton(kUpperSideButtonCode, kButtonClick);
    turnHorizontalWheel(120);
    turnHorizontalWheel(-240);
    EXPECT_EQ(seen(), (Lines{"xbuttondown 1", "xbuttonup 1", "xbuttondown 2", "xbuttonup 2", "hwheel 120",
                             "hwheel -240"}));
}

TEST_F(Synthesis, UnknownButtonOrActionSendsNothing) {
    for (const int button : {0, 6, -1, 257}) mouseButton(button, kButtonClick);
    for (const int action : {0, 2, 5, -3}) mouseButton(kLeftButton, action);
    EXPECT_EQ(seen(), Lines{});
}

TEST_F(Synthesis, WheelCarriesItsDistance) {
    turnWheel(120);
    turnWheel(-120);
    turnWheel(-360);
    EXPECT_EQ(seen(), (Lines{"wheel 120", "wheel -120", "wheel -360"}));
}

TEST_F(Synthesis, MoveCursorPlacesTheCursorWithoutAnInputEvent) {
    for (const POINT target : {POINT{10, 20}, POINT{200, 150}, POINT{0, 0}}) {
        moveCursor(target.x, target.y);
        POINT at{};
        ASSERT_TRUE(GetCursorPos(&at));
        EXPECT_EQ(at.x, target.x);
        EXPECT_EQ(at.y, target.y);
    }
    EXPECT_EQ(seen(), Lines{});
}

TEST_F(Synthesis, CombinationGoesDownInOrderAndUpInReverseInOneBatch) {
    const int keys[] = {VK_CONTROL, VK_SHIFT, 'A'};
    EXPECT_EQ(strikeKeyCombination(keys), 6);
    EXPECT_EQ(seen(), (Lines{"keydown 17 sc=29", "keydown 16 sc=42", "keydown 65 sc=30", "keyup 65 sc=30",
                             "keyup 16 sc=42", "keyup 17 sc=29"}));
    EXPECT_EQ(strikeKeyCombination({}), 0);
    EXPECT_EQ(seen(), Lines{});
}

TEST_F(Synthesis, CombinationFromAnotherThread) {
    int accepted = 0;
    std::thread([&] {
        const int keys[] = {VK_MENU, VK_RIGHT};
        accepted = strikeKeyCombination(keys);
    }).join();
    EXPECT_EQ(accepted, 4);
    // Keys struck with Alt held are system keys.
    EXPECT_EQ(seen(), (Lines{"syskeydown 18 sc=56", "syskeydown 39 sc=77 ext", "syskeyup 39 sc=77 ext",
                             "keyup 18 sc=56"}));
}

TEST_F(Synthesis, EveryKeyCarriesItsScanCodeAndExtendedFlag) {
    struct Case { int vk; std::string seenAs; };
    const Case cases[] = {
        {'A', "65 sc=30"},         {'0', "48 sc=11"},          {VK_RETURN, "13 sc=28"},
        {VK_SPACE, "32 sc=57"},    {VK_F5, "116 sc=63"},       {VK_OEM_3, "192 sc=41"},
        {VK_RIGHT, "39 sc=77 ext"}, {VK_LEFT, "37 sc=75 ext"},  {VK_UP, "38 sc=72 ext"},
        {VK_DOWN, "40 sc=80 ext"},  {VK_INSERT, "45 sc=82 ext"}, {VK_DELETE, "46 sc=83 ext"},
        {VK_HOME, "36 sc=71 ext"},  {VK_END, "35 sc=79 ext"},   {VK_PRIOR, "33 sc=73 ext"},
        {VK_NEXT, "34 sc=81 ext"},  {VK_RCONTROL, "163 sc=29 ext"}, {VK_LCONTROL, "162 sc=29"},
        {VK_LWIN, "91 sc=91 ext"},  {VK_RWIN, "92 sc=92 ext"},  {VK_APPS, "93 sc=93 ext"},
        {VK_DIVIDE, "111 sc=53 ext"}, {VK_NUMLOCK, "144 sc=69 ext"},
    };
    for (const auto& c : cases) {
        strikeKey(c.vk, kKeyDown);
        strikeKey(c.vk, kKeyUp);
        EXPECT_EQ(seen(), (Lines{"keydown " + c.seenAs, "keyup " + c.seenAs})) << "key " << c.vk;
    }
    // Num Lock was toggled above: toggle it back.
    strikeKey(VK_NUMLOCK, kKeyPress);
    seen();
    // Right Alt pressed alone goes down and up as a system key, like any Alt.
    strikeKey(VK_RMENU, kKeyDown);
    strikeKey(VK_RMENU, kKeyUp);
    EXPECT_EQ(seen(), (Lines{"syskeydown 165 sc=56 ext", "syskeyup 165 sc=56 ext"}));
}

TEST_F(Synthesis, KeyCodeZeroIsSentLikeAnyOther) {
    strikeKey(0, kKeyPress);
    EXPECT_EQ(seen(), (Lines{"keydown 0 sc=0", "keyup 0 sc=0"}));
    const int keys[] = {VK_CONTROL, 0};
    EXPECT_EQ(strikeKeyCombination(keys), 4);
    EXPECT_EQ(seen(), (Lines{"keydown 17 sc=29", "keydown 0 sc=0", "keyup 0 sc=0", "keyup 17 sc=29"}));
}

TEST_F(Synthesis, OnlyTheLowEightBitsOfTheKeyCodeCount) {
    strikeKey(0x100 + 'A', kKeyDown);
    strikeKey(-256 + 'A', kKeyUp);
    EXPECT_EQ(seen(), (Lines{"keydown 65 sc=30", "keyup 65 sc=30"}));
    const int keys[] = {0x1000 + VK_SHIFT, 0x300 + VK_RIGHT};
    strikeKeyCombination(keys);
    EXPECT_EQ(seen(), (Lines{"keydown 16 sc=42", "keydown 39 sc=77 ext", "keyup 39 sc=77 ext", "keyup 16 sc=42"}));
}

TEST_F(Synthesis, SingleActionsSendOneEvent) {
    strikeKey('B', kKeyDown);
    EXPECT_EQ(seen(), Lines{"keydown 66 sc=48"});
    strikeKey('B', kKeyUp);
    EXPECT_EQ(seen(), Lines{"keyup 66 sc=48"});
}

// A window that, when a message posted to it is dispatched, notes what the hooks had seen by then.
struct PressObserver {
    static constexpr UINT kPing = WM_APP + 1;
    InputHookRecorder* hooks = nullptr;
    std::vector<Lines> seenAtPing;
    HWND window = nullptr;

    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == kPing) {
            auto* self = reinterpret_cast<PressObserver*>(lParam);
            self->seenAtPing.push_back(self->hooks->collect().described());
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
};

TEST_F(Synthesis, PressProcessesPendingMessagesBetweenDownAndUp) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = PressObserver::proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VorskPressObserver";
    RegisterClassW(&wc);
    PressObserver observer;
    observer.hooks = &hooks;
    observer.window = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      wc.hInstance, nullptr);
    ASSERT_NE(observer.window, nullptr);

    PostMessageW(observer.window, PressObserver::kPing, 0, reinterpret_cast<LPARAM>(&observer));
    strikeKey('C', kKeyPress);
    ASSERT_EQ(observer.seenAtPing.size(), 1u);  // dispatched inside the press
    EXPECT_EQ(observer.seenAtPing[0], Lines{"keydown 67 sc=46"});
    EXPECT_EQ(seen(), Lines{"keyup 67 sc=46"});

    // A quit request met while pumping is left for the thread's own loop.
    PostQuitMessage(7);
    strikeKey('C', 5);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(seen(), (Lines{"keydown 67 sc=46", "keyup 67 sc=46"}));

    DestroyWindow(observer.window);
    UnregisterClassW(wc.lpszClassName, wc.hInstance);
}

TEST_F(Synthesis, SystemInputForwardsThroughTheInterface) {
    SystemInput system;
    InputSink& input = system;
    input.mouseButton(kMiddleButton, kButtonClick);
    input.strikeKey(VK_TAB, kKeyPress);
    const int keys[] = {VK_SHIFT, VK_TAB};
    EXPECT_EQ(input.strikeKeyCombination(keys), 4);
    EXPECT_EQ(seen(), (Lines{"mbuttondown", "mbuttonup", "keydown 9 sc=15", "keyup 9 sc=15",
                             "keydown 16 sc=42", "keydown 9 sc=15", "keyup 9 sc=15", "keyup 16 sc=42"}));
}

}  // namespace
}  // namespace vorsk
