// The input hook's procedure for "回放或连点时，动鼠标或按键就停止": the rule of UserInputStop over the
// events of the whole desktop, and a message to the main window when the user takes over. It never
// swallows: the input that stops the run goes where it was going.
#pragma once

#include <windows.h>

#include <mutex>
#include <optional>

#include "hotkeys/user_input_stop.h"
#include "input/input_hook_procedure.h"

namespace vorsk {

class SafetyStopHook final : public InputHookProcedure {
public:
    // A take-over is posted to `window` as `message`.
    explicit SafetyStopHook(UINT message) : message_(message) {}
    void setWindow(HWND window) { window_ = window; }

    // GUI thread, before the procedure is attached: a new run with the cursor where it is now.
    void arm(HotkeyMode mode, const ModeKeyChoice& keys);
    void setModeKeys(HotkeyMode mode, const ModeKeyChoice& keys);
    // Any thread: the program moves the cursor there. Nothing while no run is armed.
    void cursorPlaced(ScreenPoint point) noexcept;

    void attached(std::int64_t nowTicks) noexcept override;
    HookVerdict key(const HookedKey& event, std::int64_t nowTicks) noexcept override;
    HookVerdict mouse(const HookedMouse& event, std::int64_t nowTicks) noexcept override;

private:
    UINT message_;
    HWND window_ = nullptr;
    // The hook thread's events and the senders' moves, one at a time (each held for O(1) work).
    std::mutex mutex_;
    std::optional<UserInputStop> rule_;
};

}  // namespace vorsk
