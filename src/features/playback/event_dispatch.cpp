#include "playback/event_dispatch.h"

#include <algorithm>
#include <cstdint>

#include "common/on_scope_exit.h"
#include "recordings/event_codes.h"

namespace vorsk {

namespace {

// Only the low 8 bits of a key code reach the system, so 0x141 and 0x41 are the same held key.
int heldCode(bool key, int code) { return key ? (code & 0xFF) : code; }

// The side button a side-button event names, or 0.
int sideButtonOf(std::int32_t mouseData) {
    switch (mouseData) {
        case kLowerSideButton: return kLowerSideButtonCode;
        case kUpperSideButton: return kUpperSideButtonCode;
        default: return 0;
    }
}

// The signed high word of mouseData: a wheel's distance.
int highWordOf(std::int32_t mouseData) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(mouseData) >> 16);
}

}  // namespace

DispatchAction dispatchActionOf(const RecordedEvent& e) {
    using A = DispatchAction;
    namespace t = event_type;
    if (e.source == kMouseSource) {
        switch (e.eventType) {
            case t::kMouseMove: return {A::move, 0};
            case t::kLeftButtonDown: return {A::buttonDown, kLeftButton};
            case t::kLeftButtonUp: return {A::buttonUp, kLeftButton};
            case t::kRightButtonDown: return {A::buttonDown, kRightButton};
            case t::kRightButtonUp: return {A::buttonUp, kRightButton};
            case t::kMiddleButtonDown: return {A::buttonDown, kMiddleButton};
            case t::kMiddleButtonUp: return {A::buttonUp, kMiddleButton};
            case t::kWheel: return {A::wheel, 0};
            case t::kSideButtonDown:
            case t::kSideButtonUp: {
                const int button = sideButtonOf(e.mouseData);
                if (button == 0) return {};
                return {e.eventType == t::kSideButtonDown ? A::buttonDown : A::buttonUp, button};
            }
            case t::kHorizontalWheel: return {A::horizontalWheel, 0};
            default: return {};
        }
    }
    if (e.source == kKeyboardSource) {
        if (e.eventType == t::kKeyDown || e.eventType == t::kSystemKeyDown) return {A::keyDown, e.keyCode};
        if (e.eventType == t::kKeyUp || e.eventType == t::kSystemKeyUp) return {A::keyUp, e.keyCode};
    }
    return {};
}

void HeldInputs::pressed(bool key, int code) {
    const Held h{key, heldCode(key, code)};
    // A key's auto-repeat sends further downs: it stays one held key, at its first press.
    if (std::find(held_.begin(), held_.end(), h) == held_.end()) held_.push_back(h);
}

void HeldInputs::released(bool key, int code) {
    const Held h{key, heldCode(key, code)};
    held_.erase(std::remove(held_.begin(), held_.end(), h), held_.end());
}

void HeldInputs::releaseAll(InputSink& input) {
    for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
        if (it->key) {
            input.strikeKey(it->code, kKeyUp);
        } else {
            input.mouseButton(it->code, kButtonUp);
        }
    }
    held_.clear();
}

void sendAction(InputSink& input, const RecordedEvent& e, const DispatchAction& a) {
    switch (a.kind) {
        case DispatchAction::none: break;
        case DispatchAction::move: input.moveCursor(e.x, e.y); break;
        case DispatchAction::buttonDown: input.mouseButton(a.code, kButtonDown); break;
        case DispatchAction::buttonUp: input.mouseButton(a.code, kButtonUp); break;
        case DispatchAction::wheel: input.turnWheel(e.scrollDistance); break;
        case DispatchAction::horizontalWheel: input.turnHorizontalWheel(highWordOf(e.mouseData)); break;
        case DispatchAction::keyDown: input.strikeKey(a.code, kKeyDown); break;
        case DispatchAction::keyUp: input.strikeKey(a.code, kKeyUp); break;
    }
}

bool DispatchAction::isPress() const { return kind == buttonDown || kind == keyDown; }
bool DispatchAction::isRelease() const { return kind == buttonUp || kind == keyUp; }
bool DispatchAction::isKey() const { return kind == keyDown || kind == keyUp; }

void HeldInputs::track(const DispatchAction& a) {
    if (a.isPress()) pressed(a.isKey(), a.code);
    if (a.isRelease()) released(a.isKey(), a.code);
}

HeldInputs HeldInputs::takeAll() {
    HeldInputs taken;
    taken.held_.swap(held_);
    return taken;
}

bool GuardedDispatcher::dispatch(const RecordedEvent& event) {
    const DispatchAction a = dispatchActionOf(event);
    {
        const std::lock_guard lock(mutex_);
        if (stopped_) return false;
        held_.track(a);
    }
    // Sent without the lock: under Wine a send returns only once every low-level hook of the
    // desktop has seen the event and this thread is scheduled again, and a stop must not wait for
    // that.
    sendAction(input_, event, a);
    {
        std::unique_lock lock(mutex_);
        if (!stopped_) return true;
        // Stopped while this press went out: the stop releases it at once. Once that release has
        // been sent the system's key state tells which came first.
        stopReleased_.wait(lock, [this] { return stopReleaseSent_; });
    }
    // Down now only when the stop's release overtook the press.
    if (a.kind == DispatchAction::keyDown && input_.keyIsDown(a.code)) input_.strikeKey(a.code, kKeyUp);
    if (a.kind == DispatchAction::buttonDown) input_.mouseButton(a.code, kButtonUp);
    return false;
}

void GuardedDispatcher::stop() {
    // However the releases go, the replay's thread waiting for them is let go.
    const OnScopeExit sent([this] {
        {
            const std::lock_guard lock(mutex_);
            stopReleaseSent_ = true;
        }
        stopReleased_.notify_all();
    });
    HeldInputs taken;
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        taken = held_.takeAll();
    }
    taken.releaseAll(input_);
}

bool GuardedDispatcher::stopped() const {
    const std::lock_guard lock(mutex_);
    return stopped_;
}

void GuardedDispatcher::releaseHeld() {
    HeldInputs taken;
    {
        const std::lock_guard lock(mutex_);
        taken = held_.takeAll();
    }
    taken.releaseAll(input_);
}

}  // namespace vorsk
