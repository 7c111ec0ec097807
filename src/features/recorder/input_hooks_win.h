// The recorder's low-level mouse and keyboard hooks, installed for as long as the object lives.
// The system calls them on the installing thread while it waits for messages; each call hands
// the hook data to the EventCapture and passes the event on unchanged.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "common/win_handles.h"
#include "input/timing.h"
#include "recorder/event_capture.h"

namespace vorsk {

// Installs one low-level hook (WH_MOUSE_LL or WH_KEYBOARD_LL) for every thread of the desktop;
// null when the system refuses. Replaceable in tests.
using HookInstaller = std::function<HHOOK(int kind, HOOKPROC procedure)>;
HookInstaller systemHookInstaller();

class InputHooks {
public:
    // Installs the mouse hook, then (when that worked) the keyboard hook, then starts the
    // capture's clock. One InputHooks per thread at a time.
    explicit InputHooks(EventCapture& capture, const HookInstaller& install = systemHookInstaller());
    ~InputHooks();
    InputHooks(const InputHooks&) = delete;
    InputHooks& operator=(const InputHooks&) = delete;

    bool mouseInstalled() const { return static_cast<bool>(mouse_); }
    bool keyboardInstalled() const { return static_cast<bool>(keyboard_); }
    // Both hooks are in: anything less would record half the input or none.
    bool complete() const { return mouseInstalled() && keyboardInstalled(); }

    static LRESULT CALLBACK mouseHookProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK keyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam);

private:
    UniqueHook mouse_;
    UniqueHook keyboard_;
};

}  // namespace vorsk
