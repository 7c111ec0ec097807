#include "hotkeys/mode_key_hook_win.h"

#include "input/input_tag.h"

namespace vorsk {

namespace {

bool down(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

// The system has the key state of every event before this one: a low-level hook runs before
// its own event is counted.
bool modifiersHeld() { return down(VK_CONTROL) || down(VK_SHIFT) || down(VK_MENU) || down(VK_LWIN) || down(VK_RWIN); }

}  // namespace

void ModeKeyHook::attached(std::int64_t) noexcept {
    for (const unsigned key : {kVirtualKeyF4, kVirtualKeyF8})
        if (down(static_cast<int>(key))) recognizer_.alreadyDown(key);
}

HookVerdict ModeKeyHook::key(const HookedKey& event, std::int64_t) noexcept {
    if (event.virtualKey != kVirtualKeyF4 && event.virtualKey != kVirtualKeyF8) return HookVerdict::pass;
    const bool press = event.message == WM_KEYDOWN || event.message == WM_SYSKEYDOWN;
    const bool own = isOwnInput(event.extraInfo);
    const ModeKeyRecognizer::Answer answer =
        recognizer_.onKey(event.virtualKey, press, own, !own && press && modifiersHeld());
    if (answer.action != KeyAction::none)
        PostMessageW(window_, message_, static_cast<WPARAM>(answer.action), 0);
    if (answer.released) PostMessageW(window_, message_, static_cast<WPARAM>(KeyAction::none), 1);
    return answer.swallow ? HookVerdict::swallow : HookVerdict::pass;
}

}  // namespace vorsk
