#include "playback/event_dispatch.h"

#include <algorithm>

#include "recordings/event_codes.h"

namespace vorsk {

namespace {

// Only the low 8 bits of a key code reach the system, so 0x141 and 0x41 are the same held key.
int heldCode(bool key, int code) { return key ? (code & 0xFF) : code; }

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
            default: return {};
        }
    }
    if (e.source == kKeyboardSource) {
        if (e.eventType == t::kKeyDown) return {A::keyDown, e.keyCode};
        if (e.eventType == t::kKeyUp) return {A::keyUp, e.keyCode};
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

void EventDispatcher::dispatch(const RecordedEvent& e) {
    const DispatchAction a = dispatchActionOf(e);
    switch (a.kind) {
        case DispatchAction::none: break;
        case DispatchAction::move: input_.moveCursor(e.x, e.y); break;
        case DispatchAction::buttonDown:
            input_.mouseButton(a.code, kButtonDown);
            held_.pressed(false, a.code);
            break;
        case DispatchAction::buttonUp:
            input_.mouseButton(a.code, kButtonUp);
            held_.released(false, a.code);
            break;
        case DispatchAction::wheel: input_.turnWheel(e.scrollDistance); break;
        case DispatchAction::keyDown:
            input_.strikeKey(a.code, kKeyDown);
            held_.pressed(true, a.code);
            break;
        case DispatchAction::keyUp:
            input_.strikeKey(a.code, kKeyUp);
            held_.released(true, a.code);
            break;
    }
}

}  // namespace vorsk
