#include "hotkeys/user_input_stop.h"

#include <algorithm>
#include <cstdlib>

#include "input/input_tag.h"

namespace vorsk {

namespace {

// The messages the low-level hooks report.
constexpr std::int32_t kKeyDown = 0x100;        // WM_KEYDOWN
constexpr std::int32_t kSystemKeyDown = 0x104;  // WM_SYSKEYDOWN
constexpr std::int32_t kKeyUp = 0x101;          // WM_KEYUP
constexpr std::int32_t kSystemKeyUp = 0x105;    // WM_SYSKEYUP
constexpr std::int32_t kMouseMove = 0x200;      // WM_MOUSEMOVE
constexpr std::int32_t kLeftDown = 0x201;       // WM_LBUTTONDOWN
constexpr std::int32_t kRightDown = 0x204;      // WM_RBUTTONDOWN
constexpr std::int32_t kMiddleDown = 0x207;     // WM_MBUTTONDOWN
constexpr std::int32_t kWheel = 0x20A;          // WM_MOUSEWHEEL
constexpr std::int32_t kSideDown = 0x20B;       // WM_XBUTTONDOWN
constexpr std::int32_t kHorizontalWheel = 0x20E;  // WM_MOUSEHWHEEL

// Moves the program made that the hook has not reported yet; beyond this many the oldest are let go.
constexpr std::size_t kPlacedLimit = 64;

Modifiers modifierOf(std::uint32_t virtualKey) { return modifierOfKey(virtualKey); }

// The side button of an XBUTTON message: XBUTTON1 (1) or XBUTTON2 (2) in mouseData's high word.
std::uint32_t sideButtonOf(std::uint32_t mouseData) {
    switch (mouseData >> 16) {
        case 1: return kVirtualKeySideBack;
        case 2: return kVirtualKeySideForward;
        default: return 0;
    }
}

bool near(ScreenPoint a, ScreenPoint b) {
    return std::llabs(std::int64_t{a.x} - b.x) <= kCursorSlackPixels &&
           std::llabs(std::int64_t{a.y} - b.y) <= kCursorSlackPixels;
}

}  // namespace

UserInputStop::UserInputStop(HotkeyMode mode, const ModeKeyChoice& keys, ScreenPoint cursor)
    : mode_(mode), keys_(keys), placed_{cursor} {}

void UserInputStop::setModeKeys(HotkeyMode mode, const ModeKeyChoice& keys) {
    mode_ = mode;
    keys_ = keys;
}

void UserInputStop::keyAlreadyDown(std::uint32_t virtualKey) {
    if (virtualKey < down_.size()) down_.set(virtualKey);
}

void UserInputStop::cursorPlaced(ScreenPoint point) {
    placed_.push_back(point);
    // The first stays: it is where the program last saw the cursor arrive.
    if (placed_.size() > kPlacedLimit) placed_.erase(placed_.begin() + 1);
}

bool UserInputStop::isModeKey(std::uint32_t virtualKey) const {
    const auto is = [virtualKey](const ActivityKey& key) { return static_cast<std::uint32_t>(key.virtualKey) == virtualKey; };
    if (mode_ == HotkeyMode::autoClick) return is(keys_.autoClick);
    return is(keys_.record) || is(keys_.replay);
}

bool UserInputStop::isModeModifier(std::uint32_t virtualKey) const {
    const Modifiers modifier = modifierOf(virtualKey);
    if (modifier == Modifiers::none) return false;
    const auto holds = [modifier](const ActivityKey& key) { return vorsk::holds(key.modifiers, modifier); };
    if (mode_ == HotkeyMode::autoClick) return holds(keys_.autoClick);
    return holds(keys_.record) || holds(keys_.replay);
}

bool UserInputStop::programsCursor(ScreenPoint point) {
    // The hook reports moves in the order they were made: the earliest point that matches is the
    // move reported, and the ones before it will not be reported any more.
    const auto match = std::ranges::find_if(placed_, [&](ScreenPoint p) { return near(p, point); });
    if (match == placed_.end()) return false;
    placed_.erase(placed_.begin(), match);
    return true;
}

bool UserInputStop::stopsAtKey(const HookedKey& event) {
    if (isOwnInput(event.extraInfo)) return false;
    const std::uint32_t key = event.virtualKey;
    const bool tracked = key < down_.size();
    if (event.message == kKeyUp || event.message == kSystemKeyUp) {
        if (tracked) down_.reset(key);
        return false;
    }
    if (event.message != kKeyDown && event.message != kSystemKeyDown) return false;
    if (tracked) {
        if (down_.test(key)) return false;  // an auto-repeat
        down_.set(key);
    }
    return !isModeKey(key) && !isModeModifier(key);
}

bool UserInputStop::stopsAtMouse(const HookedMouse& event) {
    const ScreenPoint at{event.x, event.y};
    if (isOwnInput(event.extraInfo)) {
        if (event.message == kMouseMove) programsCursor(at);
        return false;
    }
    switch (event.message) {
        case kMouseMove: return !programsCursor(at);
        case kLeftDown:
        case kRightDown:
        case kMiddleDown:
        case kWheel:
        case kHorizontalWheel: return true;
        case kSideDown: {
            const std::uint32_t button = sideButtonOf(event.mouseData);
            return button == 0 || !isModeKey(button);
        }
        default: return false;  // releases
    }
}

bool UserInputStop::key(const HookedKey& event) {
    const bool stops = stopsAtKey(event);
    if (!stops || stopped_) return false;
    stopped_ = true;
    return true;
}

bool UserInputStop::mouse(const HookedMouse& event) {
    const bool stops = stopsAtMouse(event);
    if (!stops || stopped_) return false;
    stopped_ = true;
    return true;
}

}  // namespace vorsk
