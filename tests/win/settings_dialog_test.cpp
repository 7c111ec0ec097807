// The settings dialog driven from a timer inside its own modal loop: keys put into its boxes as
// the boxes receive them, buttons clicked, and what the dialog returns and shows.
#include "settings/settings_dialog_win.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "settings/activity_keys.h"
#include "support/hotkey_probe.h"
#include "support/test_window.h"
#include "toolkit/dpi.h"
#include "toolkit/window_text.h"

namespace vorsk {

// Internal to this file, found by argument-dependent lookup: failures show the keys.
static void PrintTo(const ActivityKey& key, std::ostream* os) {
    *os << "{" << key.virtualKey << ", " << static_cast<unsigned>(key.modifiers) << "}";
}
static void PrintTo(const Settings& s, std::ostream* os) {
    *os << "keys ";
    PrintTo(s.recordKey, os);
    PrintTo(s.replayKey, os);
    PrintTo(s.autoClickKey, os);
    *os << ", mode " << static_cast<int>(s.mode) << ", replay count " << s.replayCount;
}

namespace {

constexpr std::array kBoxIds{kSettingsRecordKeyBoxId, kSettingsReplayKeyBoxId, kSettingsAutoClickKeyBoxId};
constexpr std::array kReasonIds{kSettingsRecordReasonId, kSettingsReplayReasonId, kSettingsAutoClickReasonId};
enum Row { record, replay, autoClick };

using Texts = std::array<std::string, 3>;

// The script of one run: called once, on the dialog's thread, when the dialog shows.
struct Driver {
    std::function<void(HWND)> script;
    bool ran = false;
    ULONGLONG closeBy = 0;
    bool leftOpen = false;
};
thread_local Driver* driver = nullptr;

// A named CALLBACK function: on 32-bit Windows a lambda does not convert to the stdcall WNDENUMPROC.
BOOL CALLBACK takeSettingsDialog(HWND w, LPARAM out) {
    wchar_t cls[16] = {};
    GetClassNameW(w, cls, 16);
    if (std::wstring(cls) == L"#32770" && IsWindowVisible(w) && windowText(w) == "设置") {
        *reinterpret_cast<HWND*>(out) = w;
        return FALSE;
    }
    return TRUE;
}

HWND findSettingsDialog() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), takeSettingsDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Runs the script once the dialog shows; a dialog the script left open is cancelled after a
// bound, so that a fault fails the test instead of hanging it.
void CALLBACK driveDialog(HWND, UINT, UINT_PTR, DWORD) {
    const HWND dialog = findSettingsDialog();
    if (!driver || !dialog) return;
    if (!driver->ran) {
        driver->ran = true;
        driver->closeBy = GetTickCount64() + 10000;
        driver->script(dialog);
    } else if (GetTickCount64() >= driver->closeBy && !driver->leftOpen) {
        driver->leftOpen = true;
        EndDialog(dialog, IDCANCEL);
    }
}

std::optional<Settings> runDialog(const Settings& current, const SettingsDialogHost& host,
                                  std::function<void(HWND)> script, HWND owner = nullptr) {
    Driver run{std::move(script)};
    driver = &run;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, driveDialog);
    test::TestWindow ownWindow;
    auto result = showSettingsDialog(owner ? owner : ownWindow.hwnd(), current, host);
    KillTimer(nullptr, timer);
    driver = nullptr;
    EXPECT_TRUE(run.ran) << "the dialog never showed";
    EXPECT_FALSE(run.leftOpen) << "the dialog stayed open";
    return result;
}

std::optional<Settings> runDialog(const Settings& current, std::function<void(HWND)> script) {
    return runDialog(current, SettingsDialogHost{}, std::move(script));
}

std::string textOf(HWND dialog, int id) { return windowText(GetDlgItem(dialog, id)); }
Texts boxTexts(HWND dialog) {
    return {textOf(dialog, kBoxIds[0]), textOf(dialog, kBoxIds[1]), textOf(dialog, kBoxIds[2])};
}
Texts reasons(HWND dialog) {
    return {textOf(dialog, kReasonIds[0]), textOf(dialog, kReasonIds[1]), textOf(dialog, kReasonIds[2])};
}

void click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// A key struck in a box as the keyboard delivers it: the thread's key state holds the modifiers
// while the box takes WM_KEYDOWN, or WM_SYSKEYDOWN with Alt.
void strike(HWND dialog, Row row, int vk, Modifiers modifiers = Modifiers::none) {
    BYTE saved[256];
    GetKeyboardState(saved);
    BYTE state[256];
    std::memcpy(state, saved, sizeof state);
    state[VK_CONTROL] = holds(modifiers, Modifiers::ctrl) ? 0x80 : 0;
    state[VK_SHIFT] = holds(modifiers, Modifiers::shift) ? 0x80 : 0;
    state[VK_MENU] = holds(modifiers, Modifiers::alt) ? 0x80 : 0;
    SetKeyboardState(state);
    const UINT message = holds(modifiers, Modifiers::alt) ? WM_SYSKEYDOWN : WM_KEYDOWN;
    SendMessageW(GetDlgItem(dialog, kBoxIds[row]), message, static_cast<WPARAM>(vk), 1);
    SetKeyboardState(saved);
}

Settings withKeys(ActivityKey recordKey, ActivityKey replayKey, ActivityKey autoClickKey) {
    Settings s;
    s.mode = HotkeyMode::recordReplay;
    s.replayCount = 7;
    s.recordKey = recordKey;
    s.replayKey = replayKey;
    s.autoClickKey = autoClickKey;
    return s;
}

constexpr ActivityKey kF8{VK_F8};
constexpr ActivityKey kF4{VK_F4};

TEST(SettingsDialog, OpensWithTheCurrentKeys) {
    std::string title, ok, cancel, defaults;
    Texts labels, boxes, shownReasons;
    const auto result = runDialog(Settings{}, [&](HWND dialog) {
        title = windowText(dialog);
        labels = {textOf(dialog, kSettingsRecordLabelId), textOf(dialog, kSettingsReplayLabelId),
                  textOf(dialog, kSettingsAutoClickLabelId)};
        boxes = boxTexts(dialog);
        shownReasons = reasons(dialog);
        ok = textOf(dialog, IDOK);
        cancel = textOf(dialog, IDCANCEL);
        defaults = textOf(dialog, kSettingsDefaultsButtonId);
        click(dialog, IDCANCEL);
    });
    EXPECT_EQ(title, "设置");
    EXPECT_EQ(labels, (Texts{"录制/停止录制：", "回放/停止回放：", "连点/停止连点："}));
    EXPECT_EQ(boxes, (Texts{"F8键", "F4键", "F8键"}));
    EXPECT_EQ(shownReasons, (Texts{"", "", ""}));
    EXPECT_EQ(ok, "确定");
    EXPECT_EQ(cancel, "取消");
    EXPECT_EQ(defaults, "恢复默认");
    EXPECT_EQ(result, std::nullopt);
}

TEST(SettingsDialog, ConfirmReturnsTheChosenKeysWithTheOtherSettingsUnchanged) {
    const Settings current = withKeys(kF8, kF4, kF8);
    Texts boxes;
    const auto result = runDialog(current, [&](HWND dialog) {
        strike(dialog, autoClick, VK_F6);
        strike(dialog, replay, VK_CONTROL, Modifiers::none);  // Ctrl goes down first, then F9
        strike(dialog, replay, VK_F9, Modifiers::ctrl);
        boxes = boxTexts(dialog);
        click(dialog, IDOK);
    });
    EXPECT_EQ(boxes, (Texts{"F8键", "Ctrl键 + F9键", "F6键"}));
    EXPECT_EQ(result, withKeys(kF8, ActivityKey{VK_F9, Modifiers::ctrl}, ActivityKey{VK_F6}));
}

TEST(SettingsDialog, DefaultsComeBackOnConfirm) {
    const Settings current = withKeys(ActivityKey{VK_F2}, ActivityKey{VK_F3, Modifiers::shift}, ActivityKey{VK_F6});
    Texts before, after;
    const auto result = runDialog(current, [&](HWND dialog) {
        before = boxTexts(dialog);
        click(dialog, kSettingsDefaultsButtonId);
        after = boxTexts(dialog);
        click(dialog, IDOK);
    });
    EXPECT_EQ(before, (Texts{"F2键", "Shift键 + F3键", "F6键"}));
    EXPECT_EQ(after, (Texts{"F8键", "F4键", "F8键"}));
    EXPECT_EQ(result, withKeys(kF8, kF4, kF8));
}

// Enter and Esc as the keyboard sends them to the focused control, which the dialog's loop turns
// into "确定" and "取消"; the close box; the buttons.
TEST(SettingsDialog, EnterConfirmsWhileCancelEscAndTheCloseBoxReturnNothing) {
    enum class How { enter, escape, closeBox, cancelButton };
    struct Case {
        How how;
        bool confirms;
    };
    for (const Case c : {Case{How::enter, true}, Case{How::escape, false}, Case{How::closeBox, false},
                         Case{How::cancelButton, false}}) {
        bool focusOnOk = false;
        const auto result = runDialog(withKeys(kF8, kF4, kF8), [&](HWND dialog) {
            strike(dialog, record, VK_F2);
            // Opened with the focus on "确定": in a key box Enter and Esc would be keys to capture.
            focusOnOk = GetFocus() == GetDlgItem(dialog, IDOK);
            switch (c.how) {
                case How::enter: PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 1); break;
                case How::escape: PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1); break;
                case How::closeBox: PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); break;
                case How::cancelButton: click(dialog, IDCANCEL); break;
            }
        });
        EXPECT_TRUE(focusOnOk) << static_cast<int>(c.how);
        EXPECT_EQ(result, c.confirms ? std::optional(withKeys(ActivityKey{VK_F2}, kF4, kF8)) : std::nullopt)
            << static_cast<int>(c.how);
    }
}

struct Refusal {
    const char* what;
    Row row;
    int vk;
    Modifiers modifiers;
    bool heldElsewhere;  // a helper thread holds the key as a hotkey
    Texts reasons;
};

const Refusal kRefusals[] = {
    {"record and replay on one main key", replay, VK_F8, Modifiers::ctrl, false,
     {"录制键和回放键不能是同一个键", "录制键和回放键不能是同一个键", ""}},
    {"a letter alone", autoClick, 'A', Modifiers::none, false,
     {"", "", "字母、数字、空格、回车、Esc、Tab和退格键须与Ctrl、Shift或Alt同按"}},
    {"F12", replay, VK_F12, Modifiers::none, false, {"", "F12键留给系统调试器，不能选用", ""}},
    {"held by another program", autoClick, VK_F9, Modifiers::ctrl, true, {"", "", "该按键已被其他程序占用：Ctrl键 + F9键"}},
    {"captions too long for the toggle", record, VK_SCROLL, Modifiers::ctrl | Modifiers::shift | Modifiers::alt, false,
     {"按键名太长，按钮上放不下", "", ""}},
};

TEST(SettingsDialog, ARefusedKeyKeepsTheDialogOpenWithItsReasonBesideItsBox) {
    for (const Refusal& c : kRefusals) {
        std::optional<test::HotkeyHolder> holder;
        if (c.heldElsewhere) {
            holder.emplace(hotkeyFlagsOf(c.modifiers), static_cast<UINT>(c.vk));
            ASSERT_TRUE(holder->holding()) << c.what;
        }
        bool stillOpen = false;
        Texts shown;
        const auto result = runDialog(withKeys(kF8, kF4, kF8), [&](HWND dialog) {
            strike(dialog, c.row, c.vk, c.modifiers);
            click(dialog, IDOK);
            stillOpen = IsWindowVisible(dialog) != FALSE;
            shown = reasons(dialog);
            click(dialog, IDCANCEL);
        });
        EXPECT_TRUE(stillOpen) << c.what;
        EXPECT_EQ(shown, c.reasons) << c.what;
        EXPECT_EQ(result, std::nullopt) << c.what;
    }
}

// A reason goes with the key it was given for, and "确定" checks the keys again as they are then.
TEST(SettingsDialog, ReasonsFollowTheKeysOfEachConfirm) {
    test::HotkeyHolder holder(MOD_CONTROL, VK_F9);
    ASSERT_TRUE(holder.holding());
    Texts refused, afterNewKey, heldThenFree;
    const auto result = runDialog(withKeys(kF8, kF4, kF8), [&](HWND dialog) {
        strike(dialog, record, VK_F4);
        strike(dialog, autoClick, VK_F9, Modifiers::ctrl);
        click(dialog, IDOK);
        refused = reasons(dialog);
        strike(dialog, record, VK_F2);
        afterNewKey = reasons(dialog);
        holder.release();
        click(dialog, IDOK);
        heldThenFree = reasons(dialog);
    });
    EXPECT_EQ(refused, (Texts{"录制键和回放键不能是同一个键", "录制键和回放键不能是同一个键",
                              "该按键已被其他程序占用：Ctrl键 + F9键"}));
    EXPECT_EQ(afterNewKey, (Texts{"", "录制键和回放键不能是同一个键", "该按键已被其他程序占用：Ctrl键 + F9键"}));
    EXPECT_EQ(heldThenFree, (Texts{"", "", ""}));
    EXPECT_EQ(result, withKeys(ActivityKey{VK_F2}, kF4, ActivityKey{VK_F9, Modifiers::ctrl}));
}

// A side button pressed over a box sets it and nothing else: no app command ("Back") climbs to
// the owner, as DefWindowProc would send on the release.
TEST(SettingsDialog, ASideButtonOverABoxIsItsKey) {
    struct Case {
        WORD button;
        const char* text;
        int vk;
    };
    for (const Case c : {Case{XBUTTON1, "下侧键", kVirtualKeySideBack}, Case{XBUTTON2, "上侧键", kVirtualKeySideForward}}) {
        test::TestWindow owner;
        std::string shown;
        const auto result = runDialog(
            withKeys(kF8, kF4, kF8), SettingsDialogHost{},
            [&](HWND dialog) {
                const HWND box = GetDlgItem(dialog, kSettingsRecordKeyBoxId);
                SendMessageW(box, WM_XBUTTONDOWN, MAKEWPARAM(0, c.button), MAKELPARAM(5, 5));
                SendMessageW(box, WM_XBUTTONUP, MAKEWPARAM(0, c.button), MAKELPARAM(5, 5));
                shown = textOf(dialog, kSettingsRecordKeyBoxId);
                click(dialog, IDOK);
            },
            owner.hwnd());
        EXPECT_EQ(shown, c.text);
        EXPECT_EQ(result, withKeys(ActivityKey{c.vk}, kF4, kF8)) << c.text;
        EXPECT_TRUE(owner.received(WM_APPCOMMAND).empty()) << c.text;
    }
}

TEST(SettingsDialog, TheProgramsKeysAreLetGoWhileItIsOpen) {
    for (const int button : {IDOK, IDCANCEL}) {
        int released = 0, restored = 0;
        bool shownWhenReleased = true, shownWhenRestored = true;
        int releasedWhileOpen = 0, restoredWhileOpen = 0;
        SettingsDialogHost host;
        host.releaseKeys = [&] {
            ++released;
            shownWhenReleased = findSettingsDialog() != nullptr;
        };
        host.restoreKeys = [&] {
            ++restored;
            shownWhenRestored = findSettingsDialog() != nullptr;
        };
        runDialog(Settings{}, host, [&](HWND dialog) {
            releasedWhileOpen = released;
            restoredWhileOpen = restored;
            click(dialog, button);
        });
        EXPECT_EQ(releasedWhileOpen, 1) << button;
        EXPECT_EQ(restoredWhileOpen, 0) << button;
        EXPECT_EQ(released, 1) << button;
        EXPECT_EQ(restored, 1) << button;
        EXPECT_FALSE(shownWhenReleased) << button;
        EXPECT_FALSE(shownWhenRestored) << button;
    }
}

// The host's own answer replaces registering the key; it is asked only about keys that passed the
// rules.
TEST(SettingsDialog, AsksTheHostWhichKeysAreHeld) {
    std::vector<ActivityKey> asked;
    SettingsDialogHost host;
    host.heldByAnotherProgram = [&](const ActivityKey& key) {
        asked.push_back(key);
        return key == kF4;
    };
    Texts shown;
    const auto result = runDialog(withKeys(kF8, kF4, kF8), host, [&](HWND dialog) {
        strike(dialog, autoClick, 'A');
        click(dialog, IDOK);
        shown = reasons(dialog);
        click(dialog, IDCANCEL);
    });
    EXPECT_EQ(asked, (std::vector<ActivityKey>{kF8, kF4}));
    EXPECT_EQ(shown, (Texts{"", "该按键已被其他程序占用：F4键", "字母、数字、空格、回车、Esc、Tab和退格键须与Ctrl、Shift或Alt同按"}));
    EXPECT_EQ(result, std::nullopt);
}

// Where a control is, in its dialog's client coordinates.
RECT placeOf(HWND dialog, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// WM_DPICHANGED lays the form out again at the new DPI: at twice the DPI every place doubles, and
// the client area still holds the form. (The frame keeps the DPI of the monitor the dialog is on,
// so the window's outer size is not compared.)
TEST(SettingsDialog, FollowsTheDpi) {
    UINT dpi = 0;
    RECT clientBefore{}, clientAfter{}, cancelBefore{}, cancelAfter{}, boxAfter{};
    runDialog(Settings{}, [&](HWND dialog) {
        dpi = dpiOfWindow(dialog);
        GetClientRect(dialog, &clientBefore);
        cancelBefore = placeOf(dialog, IDCANCEL);
        RECT suggested{};
        GetWindowRect(dialog, &suggested);
        SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(2 * dpi, 2 * dpi), reinterpret_cast<LPARAM>(&suggested));
        GetClientRect(dialog, &clientAfter);
        cancelAfter = placeOf(dialog, IDCANCEL);
        boxAfter = placeOf(dialog, kSettingsRecordKeyBoxId);
        click(dialog, IDCANCEL);
    });
    EXPECT_NEAR(cancelAfter.left, 2 * cancelBefore.left, 1);
    EXPECT_NEAR(cancelAfter.top, 2 * cancelBefore.top, 1);
    EXPECT_NEAR(cancelAfter.right, 2 * cancelBefore.right, 1);
    EXPECT_NEAR(cancelAfter.bottom, 2 * cancelBefore.bottom, 1);
    EXPECT_EQ(boxAfter.bottom - boxAfter.top, scaleToDpi(32, 2 * dpi));
    EXPECT_GE(clientAfter.right, 2 * clientBefore.right - 1);
    EXPECT_GE(clientAfter.bottom, 2 * clientBefore.bottom - 1);
}

}  // namespace
}  // namespace vorsk
