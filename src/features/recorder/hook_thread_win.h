// The recorder's low-level hooks on a thread that does nothing else. The system calls a low-level
// hook on the thread that installed it, and holds every key and mouse move of the desktop until it
// returns; on the GUI thread a modal box, a list refresh or a long save would hold up the whole
// desktop, and Windows silently removes a hook that does not answer within its time-out. This
// thread only waits for messages, so each call is answered at once.
#pragma once

#include <windows.h>

#include <thread>

#include "common/win_handles.h"
#include "recorder/event_capture.h"
#include "recorder/input_hooks_win.h"

namespace vorsk {

class HookThread {
public:
    // Starts the thread, which installs the hooks feeding `capture` (only that thread touches the
    // capture and its list until the HookThread is gone), and returns once it has tried.
    HookThread(EventCapture& capture, const HookInstaller& install);
    // Removes the hooks on their thread and joins it: no event is captured after it returns, and
    // the capture's list belongs to the caller again.
    ~HookThread();
    HookThread(const HookThread&) = delete;
    HookThread& operator=(const HookThread&) = delete;

    // Both hooks are in (false also when the thread could not start).
    bool complete() const { return complete_; }
    DWORD threadId() const { return threadId_; }

private:
    void run(EventCapture& capture, const HookInstaller& install, HANDLE ready) noexcept;

    UniqueHandle stop_;
    bool complete_ = false;
    DWORD threadId_ = 0;
    std::thread thread_;
};

}  // namespace vorsk
