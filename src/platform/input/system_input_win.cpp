/*
 * Builds SendInput records, each tagged with kOwnInputTag, and sends them. Each free function
 * returns how many events the system took. SystemInput pairs each call with the count
 * eventsOfMouseButton or eventsOfKeyStrike predicts, so the difference is counted as refused.
 */
#include "input/system_input_win.h"

#include <windows.h>

#include <array>
#include <vector>

#include "input/extended_keys.h"
#include "input/hex_text.h"
#include "input/input_tag.h"
#include "input/message_pump_win.h"

namespace vorsk {

namespace {

// Down and up flags for one button, plus the mouseData value that names the side button.
struct ButtonFlags {
    DWORD down;
    DWORD up;
    DWORD data;  // which side button
};

// Index = button code.
constexpr std::array<ButtonFlags, 6> kButtonFlags{{
    {0, 0, 0},
    {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0},
    {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 0},
    {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 0},
    {MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON1},
    {MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON2},
}};

// Every mouse event is tagged, so the program's own hooks can recognise it.
INPUT mouseInput(DWORD flags, DWORD data = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.mouseData = data;
    input.mi.dwExtraInfo = kOwnInputTag;
    return input;
}

// wVk is always filled: Wine reports a scan-code-only key as key code 0.
INPUT keyInput(int virtualKey, bool up) {
    // Only the low byte is kept: 0x141 becomes 0x41. KEYEVENTF_SCANCODE is not set, so wVk decides
    // the key, and wScan travels along with it.
    const auto vk = static_cast<WORD>(virtualKey & 0xFF);
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (isExtendedKey(vk) ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
    input.ki.dwExtraInfo = kOwnInputTag;
    return input;
}

// An empty batch returns 0 without calling SendInput. Otherwise the result is SendInput's count of
// events inserted, which is 0 when input is blocked.
UINT send(std::span<INPUT> inputs) {
    if (inputs.empty()) return 0;
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}


}  // namespace

// A cursor put in place counts as one event taken: SetCursorPos fails where SendInput does.
int moveCursor(int x, int y) { return SetCursorPos(x, y) ? 1 : 0; }

// The range check comes before any table lookup. Codes outside 1 to 5 send nothing. A click counts
// as two events.
int eventsOfMouseButton(int button, int action) {
    if (button < 1 || button >= static_cast<int>(kButtonFlags.size())) return 0;
    if (action == kButtonClick) return 2;
    return action == kButtonDown || action == kButtonUp ? 1 : 0;
}

// Any action other than down or up is a press of two events, so action 0 gives 2.
int eventsOfKeyStrike(int action) { return action == kKeyDown || action == kKeyUp ? 1 : 2; }

int mouseButton(int button, int action) {
    if (eventsOfMouseButton(button, action) == 0) return 0;
    const ButtonFlags flags = kButtonFlags[static_cast<std::size_t>(button)];
    if (action == kButtonClick) {
        // Down and up go in one SendInput, so no other input is inserted between them.
        std::array<INPUT, 2> click{mouseInput(flags.down, flags.data), mouseInput(flags.up, flags.data)};
        return static_cast<int>(send(click));
    }
    INPUT one = mouseInput(action == kButtonDown ? flags.down : flags.up, flags.data);
    return static_cast<int>(send({&one, 1}));
}

int turnWheel(int distance) {
    // The cast keeps a negative distance's bits, so -120 arrives in mouseData as a signed value.
    INPUT wheel = mouseInput(static_cast<DWORD>(hexTextToInteger("0x0800")), static_cast<DWORD>(distance));
    return static_cast<int>(send({&wheel, 1}));
}

int turnHorizontalWheel(int distance) {
    INPUT wheel = mouseInput(MOUSEEVENTF_HWHEEL, static_cast<DWORD>(distance));
    return static_cast<int>(send({&wheel, 1}));
}

int strikeKey(int virtualKey, int action) {
    if (action == kKeyDown || action == kKeyUp) {
        INPUT one = keyInput(virtualKey, action == kKeyUp);
        return static_cast<int>(send({&one, 1}));
    }
    INPUT down = keyInput(virtualKey, false);
    UINT accepted = send({&down, 1});
    // Down and up are two separate SendInput calls. Between them, the messages the down produced
    // for this thread's windows or hooks are dispatched.
    processPendingMessages();
    INPUT up = keyInput(virtualKey, true);
    accepted += send({&up, 1});
    return static_cast<int>(accepted);
}

// Example: sent 2 and accepted 1 add 1 to accepted and 1 to refused. An accepted count of 0 or
// less adds nothing to accepted.
void SystemInput::tally(int sent, int accepted) {
    if (accepted > 0) accepted_ += static_cast<std::uint64_t>(accepted);
    if (sent > accepted) refused_ += static_cast<std::uint64_t>(sent - accepted);
}

int strikeKeyCombination(std::span<const int> keys) {
    std::vector<INPUT> inputs;
    inputs.reserve(2 * keys.size());
    for (const int key : keys) inputs.push_back(keyInput(key, false));
    // Keys {A, B} give A down, B down, B up, A up, so keys are released in reverse order.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) inputs.push_back(keyInput(*it, true));
    return static_cast<int>(send(inputs));
}

void prepareInputThread() {
    MSG msg;
    // Peeking with PM_NOREMOVE creates the thread's message queue without taking anything out of
    // it.
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    POINT cursor;
    GetCursorPos(&cursor);
}

// Bit 0x8000 is set while the key is down. The key is cut to its low byte, the same way keyInput
// does.
bool SystemInput::keyIsDown(int virtualKey) { return (GetAsyncKeyState(virtualKey & 0xFF) & 0x8000) != 0; }

}  // namespace vorsk
