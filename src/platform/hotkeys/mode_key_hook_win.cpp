/*
 * Turns hooked keyboard and side-button events on a chosen key into presses and releases for
 * ModeKeyRecognizer. Each event is marked own when it is tagged as the program's input, and
 * presses are paired with the modifiers the system holds. An action or a final release is posted
 * to the window. The answer decides whether the event is swallowed.
 */
#include "hotkeys/mode_key_hook_win.h"

#include "input/input_tag.h"

namespace vorsk {

namespace {

// The high bit reports the key as down at this moment.
bool down(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

// The system has the key state of every event before this one: a low-level hook runs before
// its own event is counted.
HeldModifiers heldModifiers() {
    HeldModifiers held;
    // The generic codes count the left and right keys alike.
    if (down(VK_CONTROL)) held.set |= Modifiers::ctrl;
    if (down(VK_SHIFT)) held.set |= Modifiers::shift;
    if (down(VK_MENU)) held.set |= Modifiers::alt;
    held.win = down(VK_LWIN) || down(VK_RWIN);
    return held;
}

// The side button of an XBUTTON message: XBUTTON1 (1) or XBUTTON2 (2) in mouseData's high word.
unsigned sideButtonOf(std::uint32_t mouseData) {
    // For example, mouseData 0x00020000 has a high word of 2, so it is the forward button.
    switch (mouseData >> 16) {
        case 1: return kVirtualKeySideBack;
        case 2: return kVirtualKeySideForward;
        default: return 0;
    }
}

}  // namespace

bool ModeKeyHook::isModeKey(unsigned virtualKey) const {
    // Side-button codes can match here too. key() filters them out before calling.
    const ModeKeyChoice& keys = recognizer_.state().keys;
    for (const ActivityKey& key : {keys.record, keys.replay, keys.autoClick})
        if (static_cast<unsigned>(key.virtualKey) == virtualKey) return true;
    return false;
}

void ModeKeyHook::attached(std::int64_t) noexcept {
    const ModeKeyChoice& keys = recognizer_.state().keys;
    for (const ActivityKey& key : {keys.record, keys.replay, keys.autoClick})
        if (!isSideButton(key.virtualKey) && down(key.virtualKey)) recognizer_.alreadyDown(static_cast<unsigned>(key.virtualKey));
}

HookVerdict ModeKeyHook::act(unsigned virtualKey, bool press, bool own) noexcept {
    const ModeKeyRecognizer::Answer answer =
        recognizer_.onKey(virtualKey, press, own, own || !press ? HeldModifiers{} : heldModifiers());
    if (answer.action != KeyAction::none)
        PostMessageW(window_, message_, static_cast<WPARAM>(answer.action), 0);
    // lParam 1 tells the window that no key acted on is still held.
    if (answer.released) PostMessageW(window_, message_, static_cast<WPARAM>(KeyAction::none), 1);
    return answer.swallow ? HookVerdict::swallow : HookVerdict::pass;
}

HookVerdict ModeKeyHook::key(const HookedKey& event, std::int64_t) noexcept {
    if (isSideButton(static_cast<int>(event.virtualKey)) || !isModeKey(event.virtualKey)) return HookVerdict::pass;
    // WM_SYSKEYDOWN is the press with Alt held, which a chosen key may carry.
    const bool press = event.message == WM_KEYDOWN || event.message == WM_SYSKEYDOWN;
    return act(event.virtualKey, press, isOwnInput(event.extraInfo));
}

HookVerdict ModeKeyHook::mouse(const HookedMouse& event, std::int64_t) noexcept {
    if (event.message != WM_XBUTTONDOWN && event.message != WM_XBUTTONUP) return HookVerdict::pass;
    const unsigned button = sideButtonOf(event.mouseData);
    if (button == 0 || !isModeKey(button)) return HookVerdict::pass;
    return act(button, event.message == WM_XBUTTONDOWN, isOwnInput(event.extraInfo));
}

}  // namespace vorsk
