// The program's one thread for low-level hooks. The system calls a low-level hook on the thread
// that installed it and holds every key and mouse move of the desktop until it returns; on the
// GUI thread a modal box, a list refresh or a long save would hold up the whole desktop, and
// Windows silently removes a hook that does not answer within its time-out. This thread only waits
// for messages, so each call is answered at once. Each concern puts its procedure into a slot; the
// hooks are installed while some procedure needs them and removed when none does.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "common/handles_win.h"
#include "input/input_hook_procedure.h"

namespace vorsk {

// Installs one low-level hook (WH_MOUSE_LL or WH_KEYBOARD_LL) for every thread of the desktop;
// null when the system refuses. Replaceable in tests.
using HookInstaller = std::function<HHOOK(int kind, HOOKPROC procedure)>;
HookInstaller systemHookInstaller();

class InputHookThread {
public:
    // Starts the thread; it installs nothing until a procedure is attached.
    explicit InputHookThread(HookInstaller install = systemHookInstaller());
    // Removes every hook and joins the thread: no procedure is called after it returns.
    ~InputHookThread();
    InputHookThread(const InputHookThread&) = delete;
    InputHookThread& operator=(const InputHookThread&) = delete;

    // Puts `procedure` into `slot` (replacing what was there), installing the hooks it needs first,
    // and returns once it is in: its next call sees every event after that. False, leaving the
    // slot empty, when a hook it needs cannot be installed or the thread did not start.
    bool attach(HookSlot slot, InputHookProcedure& procedure, HookKinds kinds);
    // Empties the slot and removes the hooks no procedure needs any more; once it returns the
    // procedure is not called again and belongs to the caller.
    void detach(HookSlot slot);
    // Runs `work` on the hook thread between two hook calls and returns once it ran, so that
    // state the procedures read may be changed without a lock. False when the thread is not
    // running (`work` did not run).
    bool call(const std::function<void()>& work) const;

    bool running() const { return threadId_ != 0; }
    DWORD threadId() const { return threadId_; }
    bool mouseHookInstalled() const;
    bool keyboardHookInstalled() const;

    static LRESULT CALLBACK mouseProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK keyboardProc(int code, WPARAM wParam, LPARAM lParam);

private:
    struct Slot {
        InputHookProcedure* procedure = nullptr;
        HookKinds kinds;
    };
    // Hook thread only.
    void run(HANDLE ready) noexcept;
    bool attachHere(HookSlot slot, InputHookProcedure& procedure, HookKinds kinds);
    void removeUnneededHooks();
    HookVerdict dispatchKey(const HookedKey& event, std::int64_t nowTicks) noexcept;
    HookVerdict dispatchMouse(const HookedMouse& event, std::int64_t nowTicks) noexcept;

    HookInstaller install_;
    UniqueHandle stop_;
    UniqueHandle callReady_;  // a call waits in pendingCall_
    UniqueHandle callDone_;
    mutable const std::function<void()>* pendingCall_ = nullptr;  // handed over through the two events
    // What a call that threw said, handed back through callDone_ for the caller to log.
    mutable std::optional<std::string> callFailure_;
    DWORD installError_ = 0;  // SetWindowsHookExW's error at the last failed attach; hook thread
    DWORD threadId_ = 0;
    std::thread thread_;
    mutable std::mutex callers_;  // one call in flight at a time
    // Touched on the hook thread only (read elsewhere only through call()).
    std::array<Slot, kHookSlotCount> slots_{};
    UniqueHook mouse_;
    UniqueHook keyboard_;
};

}  // namespace vorsk
