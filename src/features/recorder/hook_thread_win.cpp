#include "recorder/hook_thread_win.h"

#include <utility>

namespace vorsk {

HookThread::HookThread(Body body) : body_(std::move(body)), stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    const UniqueHandle ready(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!stop_ || !ready) return;
    try {
        thread_ = std::thread([this, readyEvent = ready.get()] { run(readyEvent); });
    } catch (...) {
        return;  // no thread: not complete
    }
    // `ready` lives on this stack until the thread has set it, which it does on every path once
    // the body has tried its hooks, and never touches it after.
    WaitForSingleObject(ready.get(), INFINITE);
}

HookThread::HookThread(EventCapture& capture, const HookInstaller& install)
    : HookThread([&capture, install](const Serve& serve) {
          InputHooks hooks(capture, install);
          serve(hooks.complete());
      }) {}

HookThread::~HookThread() {
    if (!thread_.joinable()) return;
    SetEvent(stop_.get());
    thread_.join();
}

void HookThread::run(HANDLE ready) noexcept {
    // The thread's message queue exists before the hooks go in: the system delivers their calls
    // through it.
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    // A late answer costs the whole desktop its input; the thread only waits otherwise.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    threadId_ = GetCurrentThreadId();
    bool served = false;
    const Serve serve = [&](bool complete) {
        if (served) return;
        served = true;
        complete_ = complete;
        SetEvent(ready);
        if (!complete) return;
        const HANDLE stop = stop_.get();
        // The hooks' calls come in while the thread waits for messages; the stop event ends it.
        while (MsgWaitForMultipleObjects(1, &stop, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        }
    };
    body_(serve);
    if (!served) SetEvent(ready);
}

}  // namespace vorsk
