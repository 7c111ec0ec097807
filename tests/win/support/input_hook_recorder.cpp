#include "support/input_hook_recorder.h"

#include <algorithm>
#include <chrono>

namespace vorsk::test {

namespace {

constexpr WORD kMarkerKey = VK_F24;

// The recorder whose hooks run on this thread (hook procedures get no context of their own).
thread_local InputHookRecorder* tlsRecorder = nullptr;

const char* messageName(UINT message) {
    switch (message) {
        case WM_KEYDOWN: return "keydown";
        case WM_KEYUP: return "keyup";
        case WM_SYSKEYDOWN: return "syskeydown";
        case WM_SYSKEYUP: return "syskeyup";
        case WM_MOUSEMOVE: return "move";
        case WM_LBUTTONDOWN: return "lbuttondown";
        case WM_LBUTTONUP: return "lbuttonup";
        case WM_RBUTTONDOWN: return "rbuttondown";
        case WM_RBUTTONUP: return "rbuttonup";
        case WM_MBUTTONDOWN: return "mbuttondown";
        case WM_MBUTTONUP: return "mbuttonup";
        case WM_MOUSEWHEEL: return "wheel";
        case WM_MOUSEHWHEEL: return "hwheel";
        case WM_XBUTTONDOWN: return "xbuttondown";
        case WM_XBUTTONUP: return "xbuttonup";
        default: return "other";
    }
}

bool isKeyboard(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

}  // namespace

std::string describe(const HookEvent& e) {
    std::string text = messageName(e.message);
    if (isKeyboard(e.message)) {
        text += ' ' + std::to_string(e.vkCode) + " sc=" + std::to_string(e.scanCode);
        if (e.flags & LLKHF_EXTENDED) text += " ext";
    } else if (e.message == WM_MOUSEWHEEL || e.message == WM_MOUSEHWHEEL || e.message == WM_XBUTTONDOWN ||
               e.message == WM_XBUTTONUP) {
        text += ' ' + std::to_string(static_cast<short>(HIWORD(e.mouseData)));
    }
    return text;
}

std::vector<std::string> InputHookRecorder::Batch::described() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(describe(e));
    return out;
}

InputHookRecorder::InputHookRecorder() {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([this, ready] { run(ready); });
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
}

InputHookRecorder::~InputHookRecorder() {
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
}

void InputHookRecorder::run(HANDLE ready) {
    threadId_ = GetCurrentThreadId();
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists before anyone posts
    tlsRecorder = this;
    const HINSTANCE module = GetModuleHandleW(nullptr);
    HHOOK keyboard = SetWindowsHookExW(WH_KEYBOARD_LL, keyboardProc, module, 0);
    HHOOK mouse = SetWindowsHookExW(WH_MOUSE_LL, mouseProc, module, 0);
    installed_ = keyboard != nullptr && mouse != nullptr;
    SetEvent(ready);
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (keyboard) UnhookWindowsHookEx(keyboard);
    if (mouse) UnhookWindowsHookEx(mouse);
    tlsRecorder = nullptr;
}

void InputHookRecorder::add(const HookEvent& event) {
    {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
    }
    seen_.notify_all();
}

LRESULT CALLBACK InputHookRecorder::keyboardProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && tlsRecorder) {
        const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        tlsRecorder->add({static_cast<UINT>(wParam), k->vkCode, k->scanCode, k->flags, 0, k->dwExtraInfo});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK InputHookRecorder::mouseProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && tlsRecorder) {
        const auto* m = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
        tlsRecorder->add({static_cast<UINT>(wParam), 0, 0, m->flags, m->mouseData, m->dwExtraInfo});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void InputHookRecorder::clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

bool InputHookRecorder::waitUntil(const std::function<bool(const std::vector<HookEvent>&)>& done, DWORD limitMs) {
    std::unique_lock lock(mutex_);
    return seen_.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return done(events_); });
}

InputHookRecorder::Batch InputHookRecorder::collect(DWORD limitMs) {
    INPUT marker[2] = {};
    for (auto& in : marker) {
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = kMarkerKey;
    }
    marker[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, marker, sizeof(INPUT));

    auto isMarkerUp = [](const HookEvent& e) { return e.message == WM_KEYUP && e.vkCode == kMarkerKey; };
    Batch batch;
    std::unique_lock lock(mutex_);
    std::vector<HookEvent>::iterator up;
    const bool arrived = seen_.wait_for(lock, std::chrono::milliseconds(limitMs), [&] {
        up = std::find_if(events_.begin(), events_.end(), isMarkerUp);
        return up != events_.end();
    });
    if (!arrived) return batch;
    // The marker's key-down is the event just before its key-up.
    batch.ok = up != events_.begin() && (up - 1)->vkCode == kMarkerKey && (up - 1)->message == WM_KEYDOWN;
    batch.events.assign(events_.begin(), batch.ok ? up - 1 : up);
    events_.erase(events_.begin(), up + 1);
    return batch;
}

}  // namespace vorsk::test
