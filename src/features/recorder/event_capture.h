// Turning low-level hook data into RecordedEvents: the field rules, the wait since the previous
// event measured on a fine clock, and how many of the captured events a save keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "recordings/event_codes.h"
#include "recordings/recorded_event.h"

namespace vorsk {

// A mouse event as the hook reports it: the message number, the screen point and the raw
// mouseData word (a wheel's signed delta sits in its high 16 bits).
RecordedEvent mouseEventFromHook(std::int32_t message, std::int32_t x, std::int32_t y, std::uint32_t mouseData,
                                 std::int32_t waitMs);
// A keyboard event: the message number and the virtual-key code.
RecordedEvent keyboardEventFromHook(std::int32_t message, std::uint32_t virtualKey, std::int32_t waitMs);

// The captured events a save keeps: all but the input that stopped the recording. That is the F8
// press, or the left button's press and release on the record button, each with any pointer moves
// that arrived after it (and, for the click, between press and release). When the list ends in
// neither, the last event is left out when it is a key and the last two otherwise. None when
// fewer remain.
std::size_t savedEventCount(std::span<const RecordedEvent> events);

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

// The capture path a hook procedure runs: build the event, stamp its wait, append it. The list
// is emptied and given room ahead at construction so that appends rarely allocate. Appending
// never throws: an event that finds no memory is counted as dropped.
class EventCapture {
public:
    static constexpr std::size_t kReserveAhead = std::size_t{1} << 16;

    EventCapture(EventList& events, std::int64_t ticksPerSecond, std::int64_t startTicks);

    void mouse(std::int32_t message, std::int32_t x, std::int32_t y, std::uint32_t mouseData,
               std::int64_t nowTicks) noexcept;
    void keyboard(std::int32_t message, std::uint32_t virtualKey, std::int64_t nowTicks) noexcept;

    // Waits count from here on (the moment the hooks went in).
    void restartClock(std::int64_t startTicks) noexcept { clock_.restart(startTicks); }

    std::size_t dropped() const { return dropped_; }

private:
    void append(const RecordedEvent& event) noexcept;

    EventList& events_;
    WaitClock clock_;
    std::size_t dropped_ = 0;
};

}  // namespace vorsk
