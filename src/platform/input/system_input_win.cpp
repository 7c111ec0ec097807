#include "input/system_input_win.h"

#include <windows.h>

#include <array>
#include <vector>

#include "input/extended_keys.h"
#include "input/hex_text.h"
#include "input/message_pump_win.h"

namespace vorsk {

namespace {

struct ButtonFlags {
    DWORD down;
    DWORD up;
};

// Index = button code.
constexpr std::array<ButtonFlags, 4> kButtonFlags{{
    {0, 0},
    {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP},
    {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP},
    {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP},
}};

INPUT mouseInput(DWORD flags, DWORD data = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.mouseData = data;
    return input;
}

// wVk is always filled: Wine reports a scan-code-only key as key code 0.
INPUT keyInput(int virtualKey, bool up) {
    const auto vk = static_cast<WORD>(virtualKey & 0xFF);
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (isExtendedKey(vk) ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
    return input;
}

UINT send(std::span<INPUT> inputs) {
    if (inputs.empty()) return 0;
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}


}  // namespace

void moveCursor(int x, int y) { SetCursorPos(x, y); }

void mouseButton(int button, int action) {
    if (button < 1 || button > 3) return;
    const ButtonFlags flags = kButtonFlags[static_cast<std::size_t>(button)];
    if (action == kButtonClick) {
        std::array<INPUT, 2> click{mouseInput(flags.down), mouseInput(flags.up)};
        send(click);
    } else if (action == kButtonDown || action == kButtonUp) {
        INPUT one = mouseInput(action == kButtonDown ? flags.down : flags.up);
        send({&one, 1});
    }
}

void turnWheel(int distance) {
    INPUT wheel = mouseInput(static_cast<DWORD>(hexTextToInteger("0x0800")), static_cast<DWORD>(distance));
    send({&wheel, 1});
}

void strikeKey(int virtualKey, int action) {
    if (action == kKeyDown || action == kKeyUp) {
        INPUT one = keyInput(virtualKey, action == kKeyUp);
        send({&one, 1});
        return;
    }
    INPUT down = keyInput(virtualKey, false);
    send({&down, 1});
    processPendingMessages();
    INPUT up = keyInput(virtualKey, true);
    send({&up, 1});
}

int strikeKeyCombination(std::span<const int> keys) {
    std::vector<INPUT> inputs;
    inputs.reserve(2 * keys.size());
    for (const int key : keys) inputs.push_back(keyInput(key, false));
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) inputs.push_back(keyInput(*it, true));
    return static_cast<int>(send(inputs));
}

void prepareInputThread() {
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    POINT cursor;
    GetCursorPos(&cursor);
}

bool SystemInput::keyIsDown(int virtualKey) { return (GetAsyncKeyState(virtualKey & 0xFF) & 0x8000) != 0; }

}  // namespace vorsk
