// What a low-level hook procedure of the program sees and answers. The program has one thread for
// its low-level hooks (InputHookThread); each concern that watches the desktop's input puts one
// procedure into its slot there, and the slots are called in a fixed order.
#pragma once

#include <cstdint>

namespace vorsk {

// A keyboard event as the low-level hook reports it: the message (WM_KEYDOWN, WM_SYSKEYUP, ...),
// the virtual-key code and the sender's dwExtraInfo.
struct HookedKey {
    std::int32_t message = 0;
    std::uint32_t virtualKey = 0;
    std::uintptr_t extraInfo = 0;
};

// A mouse event: the message, the screen point, the raw mouseData word and dwExtraInfo.
struct HookedMouse {
    std::int32_t message = 0;
    std::int32_t x = 0, y = 0;
    std::uint32_t mouseData = 0;
    std::uintptr_t extraInfo = 0;
};

// Whether the event goes on to the next procedure, the next hook of the system and its window,
// or stops here: no later procedure and no window sees it.
enum class HookVerdict { pass, swallow };

// The slots, in the order their procedures are called.
enum class HookSlot : int {
    userInput,     // the safety stop: sees everything the user does and swallows nothing
    sideButtons,   // a mouse side button chosen as a key of the mode: swallowed before anything sees it
    capture,       // the recorder's capture, and the self-test's echo: sees everything else first
    activityKeys,  // the mode's keys while an activity runs
};
inline constexpr int kHookSlotCount = 4;

// Which hooks a procedure needs installed.
struct HookKinds {
    bool mouse = false;
    bool keyboard = false;
};

// Runs on the hook thread only; must return at once (the system holds the desktop's input until
// it does) and never throw. `nowTicks` is the performance clock read when the call came in.
class InputHookProcedure {
public:
    virtual ~InputHookProcedure() = default;
    // Called on the hook thread once the procedure's hooks are in, before its first event.
    virtual void attached(std::int64_t nowTicks) noexcept { (void)nowTicks; }
    virtual HookVerdict key(const HookedKey& event, std::int64_t nowTicks) noexcept {
        (void)event, (void)nowTicks;
        return HookVerdict::pass;
    }
    virtual HookVerdict mouse(const HookedMouse& event, std::int64_t nowTicks) noexcept {
        (void)event, (void)nowTicks;
        return HookVerdict::pass;
    }
};

}  // namespace vorsk
