#include "recorder/hook_thread_win.h"

namespace vorsk {

HookThread::HookThread(EventCapture& capture, const HookInstaller& install)
    : stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    const UniqueHandle ready(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!stop_ || !ready) return;
    try {
        thread_ = std::thread([this, &capture, &install, readyEvent = ready.get()] { run(capture, install, readyEvent); });
    } catch (...) {
        return;  // no thread: not complete
    }
    // `install` and `ready` live on this stack until the thread has set the event, which it does
    // on every path once it has tried the hooks.
    WaitForSingleObject(ready.get(), INFINITE);
}

HookThread::~HookThread() {
    if (!thread_.joinable()) return;
    SetEvent(stop_.get());
    thread_.join();
}

void HookThread::run(EventCapture& capture, const HookInstaller& install, HANDLE ready) noexcept {
    // The thread's message queue exists before the hooks go in: the system delivers their calls
    // through it.
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    // A late answer costs the whole desktop its input; the thread only waits otherwise.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    threadId_ = GetCurrentThreadId();
    InputHooks hooks(capture, install);
    complete_ = hooks.complete();
    SetEvent(ready);
    if (!complete_) return;
    const HANDLE stop = stop_.get();
    // The hooks' calls come in while the thread waits for messages; the stop event ends it.
    while (MsgWaitForMultipleObjects(1, &stop, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
}

}  // namespace vorsk
