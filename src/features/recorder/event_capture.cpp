#include "recorder/event_capture.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "hotkeys/mode_keys.h"

namespace vorsk {

namespace {

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

}  // namespace

RecordedEvent mouseEventFromHook(std::int32_t message, std::int32_t x, std::int32_t y, std::uint32_t mouseData,
                                 std::int32_t waitMs) {
    RecordedEvent e;
    e.source = kMouseSource;
    e.eventType = message;
    e.x = x;
    e.y = y;
    const auto signedData = static_cast<std::int32_t>(mouseData);
    if (message == event_type::kWheel) e.scrollDistance = signedData > 0 ? 120 : -120;
    e.waitMs = waitMs;
    e.mouseData = signedData;
    return e;
}

RecordedEvent keyboardEventFromHook(std::int32_t message, std::uint32_t virtualKey, std::int32_t waitMs) {
    RecordedEvent e;
    e.source = kKeyboardSource;
    e.eventType = message;
    e.keyCode = static_cast<std::int32_t>(virtualKey);
    e.waitMs = waitMs;
    return e;
}

namespace {

bool is(const RecordedEvent& e, std::int32_t source, std::int32_t type) { return e.source == source && e.eventType == type; }

bool isModifier(std::int32_t keyCode) {
    switch (keyCode) {
        case 0x10: case 0x11: case 0x12:              // Shift, Ctrl, Alt
        case 0xA0: case 0xA1: case 0xA2: case 0xA3: case 0xA4: case 0xA5:  // their left and right keys
        case 0x5B: case 0x5C:                         // Win
            return true;
        default: return false;
    }
}

bool isKeyPress(const RecordedEvent& e) {
    return e.source == kKeyboardSource && (e.eventType == event_type::kKeyDown || e.eventType == event_type::kSystemKeyDown);
}

bool isKeyRelease(const RecordedEvent& e) {
    return e.source == kKeyboardSource && (e.eventType == event_type::kKeyUp || e.eventType == event_type::kSystemKeyUp);
}

bool isStopKeyPress(const RecordedEvent& e, const ActivityKey& key);

Modifiers modifierOf(std::int32_t keyCode) { return modifierOfKey(static_cast<unsigned>(keyCode)); }


}  // namespace

std::size_t savedEventCount(std::span<const RecordedEvent> events, const ActivityKey& recordKey) {
    // Pointer moves that the system delivered after the stopping input came after the stop too.
    std::size_t end = events.size();
    const auto skipMoves = [&] {
        while (end > 0 && is(events[end - 1], kMouseSource, event_type::kMouseMove)) --end;
    };
    skipMoves();
    if (end > 0 && isStopKeyPress(events[end - 1], recordKey)) {
        --end;
        // A combination goes with its modifiers' presses (and their auto-repeats) just before it.
        while (recordKey.modifiers != Modifiers::none && end > 0 && (is(events[end - 1], kMouseSource, event_type::kMouseMove) ||
                           (isKeyPress(events[end - 1]) && holds(recordKey.modifiers, modifierOf(events[end - 1].keyCode)) &&
                            modifierOf(events[end - 1].keyCode) != Modifiers::none)))
            --end;
        return end;
    }
    if (end > 0 && is(events[end - 1], kMouseSource, event_type::kLeftButtonUp)) {
        --end;
        skipMoves();
        if (end > 0 && is(events[end - 1], kMouseSource, event_type::kLeftButtonDown)) return end - 1;
    }
    // No recognisable stopping input at the end: the last key, or the last two mouse events.
    if (events.empty()) return 0;
    const std::size_t stopping = events.back().source == kKeyboardSource ? 1 : 2;
    return events.size() > stopping ? events.size() - stopping : 0;
}

namespace {

// The held modifier keys as the chosen keys name them; Win held makes the set match none.
bool heldMatches(const std::vector<std::int32_t>& held, Modifiers wanted) {
    Modifiers set = Modifiers::none;
    for (const std::int32_t key : held) {
        if (modifierOf(key) == Modifiers::none) return false;  // Win
        set |= modifierOf(key);
    }
    return set == wanted;
}

// The record key's press: a system key press when Alt is part of it.
bool isStopKeyPress(const RecordedEvent& e, const ActivityKey& key) {
    const std::int32_t type = holds(key.modifiers, Modifiers::alt) ? event_type::kSystemKeyDown : event_type::kKeyDown;
    return e.keyCode == key.virtualKey && is(e, kKeyboardSource, type);
}

// Where each stopping input of the kind ends (one past its last event), in order.
std::vector<std::size_t> stopKeyEnds(std::span<const RecordedEvent> events, const ActivityKey& key) {
    std::vector<std::size_t> ends;
    std::vector<std::int32_t> held;  // modifiers down, as the captured events tell
    for (std::size_t i = 0; i < events.size(); ++i) {
        const RecordedEvent& e = events[i];
        if (isModifier(e.keyCode) && isKeyPress(e)) {
            if (std::find(held.begin(), held.end(), e.keyCode) == held.end()) held.push_back(e.keyCode);
        } else if (isModifier(e.keyCode) && isKeyRelease(e)) {
            std::erase(held, e.keyCode);
        } else if (isStopKeyPress(e, key) && heldMatches(held, key.modifiers)) {
            ends.push_back(i + 1);
        }
    }
    return ends;
}

std::vector<std::size_t> buttonClickEnds(std::span<const RecordedEvent> events, const ScreenRect& button) {
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const RecordedEvent& down = events[i];
        if (!is(down, kMouseSource, event_type::kLeftButtonDown) || !button.contains(down.x, down.y)) continue;
        for (std::size_t j = i + 1; j < events.size(); ++j) {
            const RecordedEvent& up = events[j];
            if (!is(up, kMouseSource, event_type::kLeftButtonUp)) continue;
            if (button.contains(up.x, up.y)) ends.push_back(j + 1);
            i = j;  // the next press comes after this release
            break;
        }
    }
    return ends;
}

}  // namespace

std::size_t eventsUpToStop(std::span<const RecordedEvent> events, const StopInput& stop, std::size_t seen) {
    std::vector<std::size_t> ends;
    switch (stop.kind) {
        case StopInput::Kind::stopKey: ends = stopKeyEnds(events, stop.key); break;
        case StopInput::Kind::button: ends = buttonClickEnds(events, stop.button); break;
        case StopInput::Kind::swallowed: return std::min(seen, events.size());
        case StopInput::Kind::unknown: break;
    }
    if (ends.empty()) return events.size();
    // The last that ended at or before `seen`; else the first after it.
    const auto after = std::ranges::upper_bound(ends, seen);
    if (after == ends.begin()) return *after;
    return *std::prev(after);
}

WaitClock::WaitClock(std::int64_t ticksPerSecond, std::int64_t startTicks)
    : ticksPerSecond_(ticksPerSecond > 0 ? ticksPerSecond : 1000), startTicks_(startTicks) {}

std::int64_t WaitClock::elapsedMs(std::int64_t nowTicks) const {
    // nowTicks - startTicks_ without overflow; a counter behind the start counts as no time.
    if (nowTicks <= startTicks_) return 0;
    if (startTicks_ < 0 && nowTicks > kInt64Max + startTicks_) return kInt64Max;
    const std::int64_t ticks = nowTicks - startTicks_;
    const std::int64_t seconds = ticks / ticksPerSecond_;
    const std::int64_t rest = ticks % ticksPerSecond_;
    if (seconds > kInt64Max / 1000 - 1) return kInt64Max;
    // rest < ticksPerSecond_; rest * 1000 overflows only for counters beyond 9e15 ticks a second,
    // where a floating-point quotient is close enough.
    const std::int64_t restMs =
        rest <= kInt64Max / 1000
            ? rest * 1000 / ticksPerSecond_
            : std::min<std::int64_t>(999, static_cast<std::int64_t>(static_cast<long double>(rest) * 1000 / ticksPerSecond_));
    return seconds * 1000 + restMs;
}

std::int32_t WaitClock::waitUntil(std::int64_t nowTicks) {
    const std::int64_t total = elapsedMs(nowTicks);
    if (total <= handedOutMs_) return 0;
    const std::int64_t wait = total - handedOutMs_;
    if (wait > kInt32Max) {
        handedOutMs_ += kInt32Max;
        return static_cast<std::int32_t>(kInt32Max);
    }
    handedOutMs_ = total;
    return static_cast<std::int32_t>(wait);
}

EventCapture::EventCapture(EventList& events, std::int64_t ticksPerSecond, std::int64_t startTicks)
    : events_(events), clock_(ticksPerSecond, startTicks) {
    events_.clear();
    try {
        events_.reserve(kReserveAhead);
    } catch (...) {
        // Appends will allocate as they go.
    }
}

void EventCapture::mouse(std::int32_t message, std::int32_t x, std::int32_t y, std::uint32_t mouseData,
                         std::int64_t nowTicks) noexcept {
    append(mouseEventFromHook(message, x, y, mouseData, clock_.waitUntil(nowTicks)));
}

void EventCapture::keyboard(std::int32_t message, std::uint32_t virtualKey, std::int64_t nowTicks) noexcept {
    append(keyboardEventFromHook(message, virtualKey, clock_.waitUntil(nowTicks)));
}

void EventCapture::append(const RecordedEvent& event) noexcept {
    try {
        events_.push_back(event);
        captured_.store(events_.size(), std::memory_order_release);
    } catch (...) {
        ++dropped_;
    }
}

}  // namespace vorsk
