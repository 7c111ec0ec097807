// The codes a RecordedEvent carries, as stored in recording files: where the event came from, and
// its type, which is the window message number the low-level hook reported.
#pragma once

#include <cstdint>

namespace vorsk {

// RecordedEvent::source.
inline constexpr std::int32_t kMouseSource = 1;
inline constexpr std::int32_t kKeyboardSource = 2;

// RecordedEvent::eventType.
namespace event_type {
inline constexpr std::int32_t kMouseMove = 512;         // WM_MOUSEMOVE
inline constexpr std::int32_t kLeftButtonDown = 513;    // WM_LBUTTONDOWN
inline constexpr std::int32_t kLeftButtonUp = 514;      // WM_LBUTTONUP
inline constexpr std::int32_t kRightButtonDown = 516;   // WM_RBUTTONDOWN
inline constexpr std::int32_t kRightButtonUp = 517;     // WM_RBUTTONUP
inline constexpr std::int32_t kMiddleButtonDown = 519;  // WM_MBUTTONDOWN
inline constexpr std::int32_t kMiddleButtonUp = 520;    // WM_MBUTTONUP
inline constexpr std::int32_t kWheel = 522;             // WM_MOUSEWHEEL
inline constexpr std::int32_t kSideButtonDown = 523;    // WM_XBUTTONDOWN
inline constexpr std::int32_t kSideButtonUp = 524;      // WM_XBUTTONUP
inline constexpr std::int32_t kHorizontalWheel = 526;   // WM_MOUSEHWHEEL

inline constexpr std::int32_t kKeyDown = 256;           // WM_KEYDOWN
inline constexpr std::int32_t kKeyUp = 257;             // WM_KEYUP
inline constexpr std::int32_t kSystemKeyDown = 260;     // WM_SYSKEYDOWN
inline constexpr std::int32_t kSystemKeyUp = 261;       // WM_SYSKEYUP
}  // namespace event_type

// RecordedEvent::mouseData of a side-button event: which button, in the high word.
inline constexpr std::int32_t kUpperSideButton = 0x20000;  // XBUTTON2
inline constexpr std::int32_t kLowerSideButton = 0x10000;  // XBUTTON1

}  // namespace vorsk
