// Which hotkeys some window holds system-wide: a key is held when another window cannot register it.
// And a hotkey held as another program holds it.
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>

#include "common/handles_win.h"
#include "support/test_window.h"

namespace vorsk::test {

inline bool keyIsHeld(UINT vk, UINT modifiers = 0) {
    TestWindow probe;
    const bool free = RegisterHotKey(probe.hwnd(), 99, modifiers, vk) != 0;
    if (free) UnregisterHotKey(probe.hwnd(), 99);
    return !free;
}

// How many of the 15 combinations of Alt, Ctrl, Shift and Win with `vk` are held.
inline int heldModifierCombinations(UINT vk) {
    int held = 0;
    for (UINT modifiers = 1; modifiers <= (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN); ++modifiers)
        held += keyIsHeld(vk, modifiers);
    return held;
}

// Holds a hotkey from a window of its own thread until release() or its end: to the rest of the
// process the key is taken as if another program had registered it.
class HotkeyHolder {
public:
    HotkeyHolder(UINT modifiers, UINT vk) : thread_([this, modifiers, vk] { hold(modifiers, vk); }) {
        WaitForSingleObject(ready_.get(), 10000);
    }
    ~HotkeyHolder() { release(); }
    HotkeyHolder(const HotkeyHolder&) = delete;
    HotkeyHolder& operator=(const HotkeyHolder&) = delete;

    // Whether the registration succeeded (false also when the thread did not answer in time).
    bool holding() const { return holding_; }
    void release() {
        SetEvent(stop_.get());
        if (thread_.joinable()) thread_.join();
    }

private:
    void hold(UINT modifiers, UINT vk) {
        TestWindow window;
        holding_ = RegisterHotKey(window.hwnd(), 1, modifiers, vk) != 0;
        SetEvent(ready_.get());
        const HANDLE stop = stop_.get();
        while (MsgWaitForMultipleObjects(1, &stop, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) pumpMessages();
        if (holding_) UnregisterHotKey(window.hwnd(), 1);
    }

    UniqueHandle ready_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    UniqueHandle stop_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::atomic<bool> holding_{false};
    std::thread thread_;  // last: it starts once the events exist
};

}  // namespace vorsk::test
