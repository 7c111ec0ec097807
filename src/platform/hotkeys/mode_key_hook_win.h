// The input hook's procedure for the mode's keys: the keyboard keys while an activity runs, and a
// chosen mouse side button always (it can be no hotkey). The rule of ModeKeyRecognizer, the
// system's modifier state, and a message to the main window for each key acted on (the hook thread
// only posts; the window does the work on its own thread). Which events it sees is the hook kinds
// it is attached with.
#pragma once

#include <windows.h>

#include "hotkeys/mode_keys.h"
#include "input/input_hook_procedure.h"

namespace vorsk {

class ModeKeyHook final : public InputHookProcedure {
public:
    // Each key acted on is posted to `window` as `message` with the KeyAction in wParam; the
    // release of the last key acted on as KeyAction::none with lParam 1.
    ModeKeyHook(HWND window, UINT message) : window_(window), message_(message) {}

    // Hook thread (or before attaching).
    void setState(const ModeKeysState& state) { recognizer_.setState(state); }
    bool holdingKeys() const { return recognizer_.holdingKeys(); }

    void attached(std::int64_t nowTicks) noexcept override;
    HookVerdict key(const HookedKey& event, std::int64_t nowTicks) noexcept override;
    HookVerdict mouse(const HookedMouse& event, std::int64_t nowTicks) noexcept override;

private:
    bool isModeKey(unsigned virtualKey) const;
    HookVerdict act(unsigned virtualKey, bool press, bool own) noexcept;

    HWND window_;
    UINT message_;
    ModeKeyRecognizer recognizer_;
};

}  // namespace vorsk
