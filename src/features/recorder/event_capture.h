// Turning low-level hook data into RecordedEvents: the field rules, the wait since the previous
// event measured on a fine clock, and how many of the captured events a save keeps.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "hotkeys/mode_keys.h"
#include "input/input_hook_procedure.h"
#include "input/screen_geometry.h"
#include "keys/activity_key.h"
#include "recordings/event_codes.h"
#include "recordings/recorded_event.h"

namespace vorsk {

// A mouse event as the hook reports it: the message number, the screen point and the raw
// mouseData word (a wheel's signed delta sits in its high 16 bits).
RecordedEvent mouseEventFromHook(std::int32_t message, std::int32_t x, std::int32_t y, std::uint32_t mouseData,
                                 std::int32_t waitMs);
// A keyboard event: the message number and the virtual-key code.
RecordedEvent keyboardEventFromHook(std::int32_t message, std::uint32_t virtualKey, std::int32_t waitMs);

// The captured events a save keeps: all but the input that stopped the recording. That is the
// record key's press (F8 unless the user chose another; a combination with the presses of its
// modifiers just before it, so that no modifier is held into a replay's next pass), or the left
// button's press and release on the record button, each with any pointer moves that arrived after
// it (and, for the click, between press and release). When the list ends in neither, the last
// event is left out when it is a key and the last two otherwise. None when fewer remain.
std::size_t savedEventCount(std::span<const RecordedEvent> events,
                            const ActivityKey& recordKey = ActivityKey{static_cast<int>(kVirtualKeyF8)});

// The input that ended a recording, as the window that handled it knows it.
struct StopInput {
    // swallowed: a side button chosen as the record key, which the hooks never hand to the capture.
    enum class Kind { unknown, stopKey, button, swallowed };
    Kind kind = Kind::unknown;
    ScreenRect button;  // where the record button was, for Kind::button
    ActivityKey key{static_cast<int>(kVirtualKeyF8)};  // the record key, for Kind::stopKey
};

// How many captured events come before the stopping input, that input included. The hooks run on
// a thread of their own and go on capturing until the window has handled the stop, so the window
// notes how many events had been captured when it handled it (`seen`): the stopping input is the
// last one of its kind at or before that point, and nothing after it belongs to the recording.
// Earlier presses of the same key or clicks in the same place (a recording goes on while the
// clicker is started and stopped with F8 in the other mode, and a window may cover the button)
// stay in the recording. The stop key: a press of the record key with exactly its modifiers held
// (as far as the captured events tell; F8 with a modifier is no stop key while recording). For a
// swallowed stop, what had been captured when the stop was handled. The button: a left press
// inside `button` and the left release after it, when that is inside too. When none lies at or
// before `seen` (the hooks may see the input after the window heard of it), the first one after.
// All of them when the stopping input is not found (unknown, or the button worked by the
// keyboard).
std::size_t eventsUpToStop(std::span<const RecordedEvent> events, const StopInput& stop, std::size_t seen);

// Milliseconds between events from a counter of `ticksPerSecond`. Each wait is the whole
// milliseconds elapsed since the start minus those already handed out, so the sub-millisecond
// remainder is carried to the next event and the waits add up to the elapsed time. Never
// negative (a counter that steps back gives 0) and capped at the 32-bit maximum.
class WaitClock {
public:
    WaitClock(std::int64_t ticksPerSecond, std::int64_t startTicks);
    std::int32_t waitUntil(std::int64_t nowTicks);
    // Whole milliseconds from the start to `nowTicks`, saturating.
    std::int64_t elapsedMs(std::int64_t nowTicks) const;
    void restart(std::int64_t startTicks) noexcept {
        startTicks_ = startTicks;
        handedOutMs_ = 0;
    }

private:
    std::int64_t ticksPerSecond_;
    std::int64_t startTicks_;
    std::int64_t handedOutMs_ = 0;
};

// The capture path the hook procedure runs: build the event, stamp its wait, append it. The list
// is emptied and given room ahead at construction so that appends rarely allocate. Appending
// never throws: an event that finds no memory is counted as dropped. Every event is captured,
// the program's own input too, and passed on unchanged.
class EventCapture final : public InputHookProcedure {
public:
    static constexpr std::size_t kReserveAhead = std::size_t{1} << 16;

    EventCapture(EventList& events, std::int64_t ticksPerSecond, std::int64_t startTicks);

    void mouse(std::int32_t message, std::int32_t x, std::int32_t y, std::uint32_t mouseData,
               std::int64_t nowTicks) noexcept;
    void keyboard(std::int32_t message, std::uint32_t virtualKey, std::int64_t nowTicks) noexcept;

    // Waits count from here on (the moment the hooks went in).
    void restartClock(std::int64_t startTicks) noexcept { clock_.restart(startTicks); }

    void attached(std::int64_t nowTicks) noexcept override { restartClock(nowTicks); }
    HookVerdict key(const HookedKey& event, std::int64_t nowTicks) noexcept override {
        keyboard(event.message, event.virtualKey, nowTicks);
        return HookVerdict::pass;
    }
    HookVerdict mouse(const HookedMouse& event, std::int64_t nowTicks) noexcept override {
        mouse(event.message, event.x, event.y, event.mouseData, nowTicks);
        return HookVerdict::pass;
    }

    std::size_t dropped() const { return dropped_; }
    // How many events are in the list so far; readable from any thread while the capture runs on
    // another (the list itself is not).
    std::size_t captured() const { return captured_.load(std::memory_order_acquire); }

private:
    void append(const RecordedEvent& event) noexcept;

    EventList& events_;
    WaitClock clock_;
    std::size_t dropped_ = 0;
    std::atomic<std::size_t> captured_{0};
};

}  // namespace vorsk
