#include "playback/event_dispatch.h"

#include <algorithm>

namespace vorsk {

namespace {

constexpr int kMouse = 1;
constexpr int kKeyboard = 2;

// Only the low 8 bits of a key code reach the system, so 0x141 and 0x41 are the same held key.
int heldCode(bool key, int code) { return key ? (code & 0xFF) : code; }

}  // namespace

DispatchAction dispatchActionOf(const RecordedEvent& e) {
    using A = DispatchAction;
    if (e.source == kMouse) {
        switch (e.eventType) {
            case 512: return {A::move, 0};
            case 513: return {A::buttonDown, kLeftButton};
            case 514: return {A::buttonUp, kLeftButton};
            case 516: return {A::buttonDown, kRightButton};
            case 517: return {A::buttonUp, kRightButton};
            case 519: return {A::buttonDown, kMiddleButton};
            case 520: return {A::buttonUp, kMiddleButton};
            case 522: return {A::wheel, 0};
            default: return {};
        }
    }
    if (e.source == kKeyboard) {
        if (e.eventType == 256) return {A::keyDown, e.keyCode};
        if (e.eventType == 257) return {A::keyUp, e.keyCode};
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
