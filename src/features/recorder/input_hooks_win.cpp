#include "recorder/input_hooks_win.h"

namespace vorsk {

namespace {

// A hook procedure receives no pointer of ours; the capture it feeds is found through the thread
// that installed it, the only thread the system calls it on.
thread_local EventCapture* activeCapture = nullptr;

}  // namespace

HookInstaller systemHookInstaller() {
    return [](int kind, HOOKPROC procedure) {
        return SetWindowsHookExW(kind, procedure, GetModuleHandleW(nullptr), 0);
    };
}

InputHooks::InputHooks(EventCapture& capture, const HookInstaller& install) {
    activeCapture = &capture;
    mouse_ = UniqueHook(install(WH_MOUSE_LL, &InputHooks::mouseHookProc));
    if (mouse_) keyboard_ = UniqueHook(install(WH_KEYBOARD_LL, &InputHooks::keyboardHookProc));
    capture.restartClock(tickCount(PerformanceClock::now()));
}

InputHooks::~InputHooks() {
    keyboard_.reset();
    mouse_.reset();
    activeCapture = nullptr;
}

// Both procedures only build and append one event (EventCapture never throws) and never swallow
// or alter input: synthetic input is recorded like physical input. The hook handle argument of
// CallNextHookEx is ignored by every supported Windows.
LRESULT CALLBACK InputHooks::mouseHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION && activeCapture) {
        const auto* data = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
        activeCapture->mouse(static_cast<std::int32_t>(wParam), data->pt.x, data->pt.y, data->mouseData,
                             tickCount(PerformanceClock::now()));
    }
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

LRESULT CALLBACK InputHooks::keyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION && activeCapture) {
        const auto* data = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        activeCapture->keyboard(static_cast<std::int32_t>(wParam), data->vkCode,
                                tickCount(PerformanceClock::now()));
    }
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

}  // namespace vorsk
