#include "hotkeys/safety_stop_hook_win.h"

namespace vorsk {

void SafetyStopHook::arm(HotkeyMode mode, const ModeKeyChoice& keys) {
    POINT cursor{};
    GetCursorPos(&cursor);
    const std::lock_guard lock(mutex_);
    rule_.emplace(mode, keys, ScreenPoint{cursor.x, cursor.y});
}

void SafetyStopHook::setModeKeys(HotkeyMode mode, const ModeKeyChoice& keys) {
    const std::lock_guard lock(mutex_);
    if (rule_) rule_->setModeKeys(mode, keys);
}

void SafetyStopHook::cursorPlaced(ScreenPoint point) noexcept {
    try {
        const std::lock_guard lock(mutex_);
        if (rule_) rule_->cursorPlaced(point);
    } catch (...) {
        // A lock that cannot be taken leaves the move unknown: at worst the run stops.
    }
}

void SafetyStopHook::attached(std::int64_t) noexcept {
    try {
        // Keys down as the run begins (the key that started it among them) are the user's from
        // before: their repeats and releases do not stop it.
        const std::lock_guard lock(mutex_);
        if (!rule_) return;
        for (int vk = 1; vk < 255; ++vk)
            if (GetAsyncKeyState(vk) & 0x8000) rule_->keyAlreadyDown(static_cast<std::uint32_t>(vk));
    } catch (...) {
        // As above.
    }
}

HookVerdict SafetyStopHook::key(const HookedKey& event, std::int64_t) noexcept {
    try {
        const std::lock_guard lock(mutex_);
        if (rule_ && rule_->key(event)) PostMessageW(window_, message_, 0, 0);
    } catch (...) {
    }
    return HookVerdict::pass;
}

HookVerdict SafetyStopHook::mouse(const HookedMouse& event, std::int64_t) noexcept {
    try {
        const std::lock_guard lock(mutex_);
        if (rule_ && rule_->mouse(event)) PostMessageW(window_, message_, 0, 0);
    } catch (...) {
    }
    return HookVerdict::pass;
}

}  // namespace vorsk
