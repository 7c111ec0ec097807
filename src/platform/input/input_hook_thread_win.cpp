#include "input/input_hook_thread_win.h"

#include <optional>
#include <utility>

#include "input/message_pump_win.h"
#include "storage/failure_log_win.h"
#include "input/timing.h"

namespace vorsk {

namespace {

// A hook procedure receives no pointer of ours; the thread's object is found through the thread
// itself, the only thread the system calls its hooks on.
thread_local InputHookThread* activeThread = nullptr;

}  // namespace

HookInstaller systemHookInstaller() {
    return [](int kind, HOOKPROC procedure) { return SetWindowsHookExW(kind, procedure, GetModuleHandleW(nullptr), 0); };
}

InputHookThread::InputHookThread(HookInstaller install)
    : install_(std::move(install)),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      callReady_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      callDone_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    const UniqueHandle ready(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!stop_ || !callReady_ || !callDone_ || !ready) return;
    try {
        thread_ = std::thread([this, readyEvent = ready.get()] { run(readyEvent); });
    } catch (...) {
        logCurrentException("input hooks: no thread");
        return;  // no thread: every attach fails
    }
    // The thread sets `ready` once its message queue exists, and never touches it after.
    WaitForSingleObject(ready.get(), INFINITE);
}

InputHookThread::~InputHookThread() {
    if (!thread_.joinable()) return;
    SetEvent(stop_.get());
    thread_.join();
}

void InputHookThread::run(HANDLE ready) noexcept {
    // The queue exists before anyone posts to it or a hook goes in: the system delivers hook calls
    // through it.
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    // A late answer costs the whole desktop its input; the thread only waits otherwise.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    activeThread = this;
    threadId_ = GetCurrentThreadId();
    SetEvent(ready);
    // Hook calls come in while the thread waits with its messages flowing; a call to run here
    // wakes it too, and the stop event ends it.
    const HANDLE handles[2] = {stop_.get(), callReady_.get()};
    for (;;) {
        const std::optional<std::size_t> which = waitHandlingMessages(handles);
        if (!which || *which == 0) break;
        try {
            (*pendingCall_)();
        } catch (...) {
            // A call that throws has done what it could; its caller must not wait forever. It
            // logs what happened: this thread writes no file.
            try {
                callFailure_ = currentExceptionText();
            } catch (...) {
                callFailure_.reset();
            }
        }
        SetEvent(callDone_.get());
    }
    slots_ = {};
    keyboard_.reset();
    mouse_.reset();
    activeThread = nullptr;
}

bool InputHookThread::call(const std::function<void()>& work) const {
    if (!running()) return false;
    if (GetCurrentThreadId() == threadId_) {
        work();
        return true;
    }
    const std::lock_guard lock(callers_);
    pendingCall_ = &work;
    SetEvent(callReady_.get());
    // The hook thread runs the call between two hook calls, which return at once.
    WaitForSingleObject(callDone_.get(), INFINITE);
    if (callFailure_) {
        logFailure("input hooks", "a call on the hook thread failed: " + *callFailure_);
        callFailure_.reset();
    }
    return true;
}

bool InputHookThread::attach(HookSlot slot, InputHookProcedure& procedure, HookKinds kinds) {
    bool attached = false;
    call([&] { attached = attachHere(slot, procedure, kinds); });
    if (!attached && running()) logSystemFailure("input hooks", "SetWindowsHookExW", installError_);
    return attached;
}

bool InputHookThread::attachHere(HookSlot slot, InputHookProcedure& procedure, HookKinds kinds) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    s = {};
    if (kinds.mouse && !mouse_) mouse_ = UniqueHook(install_(WH_MOUSE_LL, &InputHookThread::mouseProc));
    if (kinds.keyboard && !keyboard_) keyboard_ = UniqueHook(install_(WH_KEYBOARD_LL, &InputHookThread::keyboardProc));
    if ((kinds.mouse && !mouse_) || (kinds.keyboard && !keyboard_)) {
        installError_ = GetLastError();
        removeUnneededHooks();
        return false;
    }
    s = {&procedure, kinds};
    procedure.attached(tickCount(PerformanceClock::now()));
    return true;
}

void InputHookThread::detach(HookSlot slot) {
    call([&] {
        slots_[static_cast<std::size_t>(slot)] = {};
        removeUnneededHooks();
    });
}

void InputHookThread::removeUnneededHooks() {
    bool mouse = false, keyboard = false;
    for (const Slot& s : slots_) {
        if (!s.procedure) continue;
        mouse = mouse || s.kinds.mouse;
        keyboard = keyboard || s.kinds.keyboard;
    }
    if (!mouse) mouse_.reset();
    if (!keyboard) keyboard_.reset();
}

bool InputHookThread::mouseHookInstalled() const {
    bool installed = false;
    call([&] { installed = static_cast<bool>(mouse_); });
    return installed;
}

bool InputHookThread::keyboardHookInstalled() const {
    bool installed = false;
    call([&] { installed = static_cast<bool>(keyboard_); });
    return installed;
}

HookVerdict InputHookThread::dispatchKey(const HookedKey& event, std::int64_t nowTicks) noexcept {
    for (const Slot& s : slots_)
        if (s.procedure && s.kinds.keyboard && s.procedure->key(event, nowTicks) == HookVerdict::swallow)
            return HookVerdict::swallow;
    return HookVerdict::pass;
}

HookVerdict InputHookThread::dispatchMouse(const HookedMouse& event, std::int64_t nowTicks) noexcept {
    for (const Slot& s : slots_)
        if (s.procedure && s.kinds.mouse && s.procedure->mouse(event, nowTicks) == HookVerdict::swallow)
            return HookVerdict::swallow;
    return HookVerdict::pass;
}

// A swallowed event goes to no later hook and no window (a non-zero answer). The hook handle
// argument of CallNextHookEx is ignored by every supported Windows.
LRESULT CALLBACK InputHookThread::mouseProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && activeThread) {
        const std::int64_t now = tickCount(PerformanceClock::now());
        const auto* data = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
        const HookedMouse event{static_cast<std::int32_t>(wParam), data->pt.x, data->pt.y, data->mouseData,
                                data->dwExtraInfo};
        if (activeThread->dispatchMouse(event, now) == HookVerdict::swallow) return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK InputHookThread::keyboardProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && activeThread) {
        const std::int64_t now = tickCount(PerformanceClock::now());
        const auto* data = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const HookedKey event{static_cast<std::int32_t>(wParam), data->vkCode, data->dwExtraInfo};
        if (activeThread->dispatchKey(event, now) == HookVerdict::swallow) return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace vorsk
