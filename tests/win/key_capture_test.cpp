// Key-capture boxes in a real window with the focus, fed by injected keys.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "common/wide.h"
#include "input/system_input_win.h"
#include "keys/key_capture_win.h"
#include "support/message_pump.h"

namespace vorsk {
namespace {

using test::pumpUntil;

// type() sends this key after every sequence. Keys arrive in order, so once the handler sees it,
// every earlier key has already been reported. The handler returns before recording it, so it
// never shows up in presses or changes the box text.
constexpr int kMarkerKey = VK_F24;

// state holds the Modifiers value as an int. In the expectations below, Ctrl gives 1, Shift 2, Alt
// 4, and Ctrl with Shift 3.
struct Press {
    int key;
    int state;
    std::string textAfter;
    bool operator==(const Press&) const = default;
};

// gtest uses this overload to print a Press when an EXPECT_EQ on vectors of them fails.
void PrintTo(const Press& p, std::ostream* os) { *os << "{" << p.key << ", " << p.state << ", \"" << p.textAfter << "\"}"; }

// Text longer than 255 characters is cut off by the buffer. narrow turns it into a std::string so
// it compares with the expectations.
std::string textOf(HWND box) {
    wchar_t buffer[256] = {};
    GetWindowTextW(box, buffer, 256);
    return narrow(buffer);
}

// The frame only does default handling, so whatever the keys do comes from the capture box alone.
LRESULT CALLBACK frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A top-level window holding one capture box, which has the keyboard focus.
class CaptureBox : public ::testing::Test {
protected:
    // Combo writes the key with its held modifiers through captureKeyCombo; Name writes the key
    // alone through captureKeyName.
    enum class Kind { Combo, Name };

    // The class is registered on every open. TearDown unregisters it, so each test's registration
    // starts fresh.
    void open(Kind kind) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = frameProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VorskCaptureFrame";
        RegisterClassW(&wc);
        frame = CreateWindowExW(0, wc.lpszClassName, L"capture", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300,
                                120, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(frame, nullptr);
        box = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", kKeyCaptureBoxStyle, 10, 10, 200, 30, frame, nullptr,
                              wc.hInstance, nullptr);
        ASSERT_NE(box, nullptr);
        // The handler logs only after the capture function has rewritten the box, so textAfter is
        // the text that press produced.
        ASSERT_TRUE(attachKeyCapture(box, [this, kind](int key, Modifiers state) {
            if (key == kMarkerKey) {
                markerSeen = true;
                return;
            }
            if (kind == Kind::Combo) captureKeyCombo(box, key, state);
            else captureKeyName(box, key);
            presses.push_back({key, static_cast<int>(state), textOf(box)});
        }));
        // Injected keys go to the window with the focus. Without waiting until both the frame and
        // the box have it, the presses could land in another program.
        SetForegroundWindow(frame);
        SetFocus(box);
        ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == frame && GetFocus() == box; }))
            << "the test window did not get the focus";
    }

    // Destroying the frame destroys the box it holds.
    void TearDown() override {
        if (frame) DestroyWindow(frame);
        UnregisterClassW(L"VorskCaptureFrame", GetModuleHandleW(nullptr));
    }

    // Injects the key events, then a marker key, and returns the presses the box reported before
    // the marker arrived. Every key sent down is also sent up by the caller's sequence.
    std::vector<Press> type(const std::vector<std::pair<int, bool>>& events) {
        // presses is cleared and markerSeen reset, so each call returns only what its own sequence
        // produced.
        presses.clear();
        markerSeen = false;
        for (const auto& [key, up] : events) strikeKey(key, up ? kKeyUp : kKeyDown);
        strikeKey(kMarkerKey, kKeyDown);
        strikeKey(kMarkerKey, kKeyUp);
        EXPECT_TRUE(pumpUntil([&] { return markerSeen; })) << "the marker key never reached the box";
        return presses;
    }

    static std::vector<std::pair<int, bool>> tap(int key) { return {{key, false}, {key, true}}; }
    // The modifier goes down first and comes up last. Nesting gives, for example, Ctrl down, Shift
    // down, F5 down and up, Shift up, Ctrl up.
    static std::vector<std::pair<int, bool>> held(int modifier, std::vector<std::pair<int, bool>> inner) {
        inner.insert(inner.begin(), {modifier, false});
        inner.push_back({modifier, true});
        return inner;
    }

    HWND frame = nullptr;
    HWND box = nullptr;
    std::vector<Press> presses;
    bool markerSeen = false;
};

TEST_F(CaptureBox, BoxIsCentredAndReadOnly) {
    open(Kind::Combo);
    const LONG_PTR style = GetWindowLongPtrW(box, GWL_STYLE);
    EXPECT_TRUE(style & ES_CENTER);
    EXPECT_TRUE(style & ES_READONLY);
}

TEST_F(CaptureBox, ComboTexts) {
    open(Kind::Combo);
    using P = std::vector<Press>;
    // Only key-downs are reported. Ctrl alone gives key 17, state 0 and empty text; A then gives
    // 65 with state 1. VK_RCONTROL is reported as 17 too, so left and right Ctrl are not told
    // apart.
    EXPECT_EQ(type(held(VK_CONTROL, tap('A'))), (P{{17, 0, ""}, {65, 1, "Ctrl键 + A键"}}));
    EXPECT_EQ(type(held(VK_RCONTROL, tap('A'))), (P{{17, 0, ""}, {65, 1, "Ctrl键 + A键"}}));
    EXPECT_EQ(type(held(VK_CONTROL, held(VK_SHIFT, tap(VK_F5)))),
              (P{{17, 0, ""}, {16, 3, "Ctrl键 + Shift键"}, {116, 3, "Ctrl键 + Shift键 + F5键"}}));
    // Keypad keys are reported under other codes: VK_NUMPAD5 as 53, the key '5', and VK_SUBTRACT
    // as 189, while VK_MULTIPLY keeps 106.
    EXPECT_EQ(type(tap(VK_NUMPAD5)), (P{{53, 0, "5键"}}));
    EXPECT_EQ(type(tap(VK_SUBTRACT)), (P{{189, 0, "减号键"}}));
    EXPECT_EQ(type(tap(VK_MULTIPLY)), (P{{106, 0, "乘号键"}}));
    // VK_APPS is reported with state 2, but the text holds only the Shift name and its separator.
    EXPECT_EQ(type(held(VK_SHIFT, tap(VK_APPS))), (P{{16, 0, ""}, {93, 2, "Shift键 + "}}));
    EXPECT_EQ(type(tap(VK_SHIFT)), (P{{16, 0, ""}}));
    EXPECT_EQ(textOf(box), "");
}

// Each sequence ends with one more plain key. That it is still reported with state 0 shows the Alt
// or F10 before it left the keyboard with the box.
TEST_F(CaptureBox, SystemKeysAreCapturedAndOpenNoMenu) {
    open(Kind::Combo);
    using P = std::vector<Press>;
    // After Alt and F10 the next key still reaches the box: no menu took the keyboard.
    auto altA = held(VK_MENU, tap('A'));
    altA.push_back({'B', false});
    altA.push_back({'B', true});
    EXPECT_EQ(type(altA), (P{{18, 0, ""}, {65, 4, "Alt键 + A键"}, {66, 0, "B键"}}));
    auto alone = tap(VK_MENU);
    alone.push_back({'C', false});
    alone.push_back({'C', true});
    EXPECT_EQ(type(alone), (P{{18, 0, ""}, {67, 0, "C键"}}));
    auto f10 = tap(VK_F10);
    f10.push_back({'D', false});
    f10.push_back({'D', true});
    EXPECT_EQ(type(f10), (P{{121, 0, "F10键"}, {68, 0, "D键"}}));
    EXPECT_EQ(type(held(VK_RMENU, tap(VK_F4))), (P{{18, 0, ""}, {115, 4, "Alt键 + F4键"}}));
    EXPECT_TRUE(IsWindow(frame));  // Alt+F4 did not close the window
    EXPECT_EQ(GetFocus(), box);
}

TEST_F(CaptureBox, AutoRepeatRepeats) {
    open(Kind::Combo);
    using P = std::vector<Press>;
    // Three key-downs with no key-up between them give three presses with the same text.
    EXPECT_EQ(type({{'A', false}, {'A', false}, {'A', false}, {'A', true}}),
              (P{{65, 0, "A键"}, {65, 0, "A键"}, {65, 0, "A键"}}));
}

TEST_F(CaptureBox, TypingPastingAndEditingNeverChangeTheText) {
    open(Kind::Combo);
    using P = std::vector<Press>;
    EXPECT_EQ(type(tap('A')), (P{{65, 0, "A键"}}));  // no "a" typed after the name
    EXPECT_EQ(type(held(VK_SHIFT, tap('1'))), (P{{16, 0, ""}, {49, 2, "Shift键 + 1键"}}));
    EXPECT_EQ(type(tap(VK_BACK)), (P{{8, 0, "退格键"}}));
    EXPECT_EQ(type(tap(VK_DELETE)), (P{{46, 0, "Del键"}}));
    EXPECT_EQ(type(tap(VK_SPACE)), (P{{32, 0, "空格键"}}));

    // Clipboard holds text; neither Ctrl+V, Shift+Insert nor the editing messages change the box.
    ASSERT_TRUE(OpenClipboard(frame));
    // After SetClipboardData the clipboard owns the memory, so it is not freed here.
    EmptyClipboard();
    const wchar_t pasted[] = L"XYZ";
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof pasted);
    memcpy(GlobalLock(memory), pasted, sizeof pasted);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    EXPECT_EQ(type(held(VK_CONTROL, tap('V'))), (P{{17, 0, ""}, {86, 1, "Ctrl键 + V键"}}));
    EXPECT_EQ(type(held(VK_SHIFT, tap(VK_INSERT))), (P{{16, 0, ""}, {45, 2, "Shift键 + Ins键"}}));
    // These messages go straight to the box, skipping the keyboard. The text must stay the last
    // captured combo after each one.
    for (const UINT message : {UINT{WM_PASTE}, UINT{WM_CUT}, UINT{WM_CLEAR}, UINT{WM_UNDO}, UINT{EM_UNDO}}) {
        SendMessageW(box, message, 0, 0);
        EXPECT_EQ(textOf(box), "Shift键 + Ins键") << message;
    }
    // The characters are sent straight to the box; none of them may change its text.
    for (const wchar_t ch : {L'x', L'\b', L'\x16'}) SendMessageW(box, WM_CHAR, ch, 0);
    EXPECT_EQ(textOf(box), "Shift键 + Ins键");
}

TEST_F(CaptureBox, TabAndEscapeAreKeysToCapture) {
    open(Kind::Combo);
    using P = std::vector<Press>;
    EXPECT_EQ(type(tap(VK_TAB)), (P{{9, 0, "Tab键"}}));
    EXPECT_EQ(type(tap(VK_ESCAPE)), (P{{27, 0, "Esc键"}}));
    EXPECT_EQ(type(tap(VK_RETURN)), (P{{13, 0, "回车键"}}));
    // DLGC_WANTALLKEYS asks the dialog manager to pass every key to the box, so Tab, Esc and Enter
    // are captured and do not move or close anything.
    EXPECT_TRUE(SendMessageW(box, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
}

TEST_F(CaptureBox, NameBoxShowsTheKeyAlone) {
    open(Kind::Name);
    using P = std::vector<Press>;
    EXPECT_EQ(type(tap(VK_SHIFT)), (P{{16, 0, "Shift键"}}));
    // With Ctrl held, A is still reported with state 1, but the name box shows only the A name.
    EXPECT_EQ(type(held(VK_CONTROL, tap('A'))), (P{{17, 0, "Ctrl键"}, {65, 1, "A键"}}));
    EXPECT_EQ(type(tap(VK_NUMPAD0)), (P{{48, 0, "0键"}}));
    EXPECT_EQ(type(tap(VK_APPS)), (P{{93, 0, ""}}));  // no name: the box is emptied
}

TEST_F(CaptureBox, AttachingAgainReplacesTheHandler) {
    open(Kind::Combo);
    ASSERT_TRUE(attachKeyNameCapture(box));
    // The name handler attached just before replaces the combo handler from open, so Shift alone
    // now shows its name.
    strikeKey(VK_SHIFT, kKeyPress);
    EXPECT_TRUE(pumpUntil([&] { return textOf(box) == "Shift键"; }));
    ASSERT_TRUE(attachKeyComboCapture(box));
    strikeKey(VK_CONTROL, kKeyDown);
    strikeKey('Q', kKeyPress);
    strikeKey(VK_CONTROL, kKeyUp);
    EXPECT_TRUE(pumpUntil([&] { return textOf(box) == "Ctrl键 + Q键"; }));
    // A null window is refused.
    EXPECT_FALSE(attachKeyCapture(nullptr, [](int, Modifiers) {}));
}

}  // namespace
}  // namespace vorsk
