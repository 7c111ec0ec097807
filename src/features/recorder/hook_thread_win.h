// Low-level hooks on a thread that does nothing else. The system calls a low-level hook on the
// thread that installed it, and holds every key and mouse move of the desktop until it returns; on
// the GUI thread a modal box, a list refresh or a long save would hold up the whole desktop, and
// Windows silently removes a hook that does not answer within its time-out. This thread only waits
// for messages, so each call is answered at once.
#pragma once

#include <windows.h>

#include <functional>
#include <thread>

#include "common/win_handles.h"
#include "recorder/event_capture.h"
#include "recorder/input_hooks_win.h"

namespace vorsk {

class HookThread {
public:
    // Called by the body once it has tried its hooks, with whether every one it needs is in; when
    // they are, it answers their calls until the HookThread goes, then returns.
    using Serve = std::function<void(bool complete)>;
    // Runs on the thread once its message queue exists: installs hooks into owners of its own,
    // calls `serve`, and lets the owners go on return, so the hooks are removed on their thread.
    using Body = std::function<void(const Serve& serve)>;

    // Starts the thread running `body` and returns once the body has called `serve` (or returned
    // without).
    explicit HookThread(Body body);
    // The recorder's hooks (InputHooks) feeding `capture`; only the thread touches the capture and
    // its list until the HookThread is gone.
    HookThread(EventCapture& capture, const HookInstaller& install);
    // Ends the wait for messages and joins the thread: no hook is called after it returns, and the
    // capture's list belongs to the caller again.
    ~HookThread();
    HookThread(const HookThread&) = delete;
    HookThread& operator=(const HookThread&) = delete;

    // The body's hooks are all in (false also when the thread could not start).
    bool complete() const { return complete_; }
    DWORD threadId() const { return threadId_; }

private:
    void run(HANDLE ready) noexcept;

    Body body_;
    UniqueHandle stop_;
    bool complete_ = false;
    DWORD threadId_ = 0;
    std::thread thread_;
};

}  // namespace vorsk
