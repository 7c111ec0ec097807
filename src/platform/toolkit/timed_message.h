// A modal notice that closes itself when nobody answers it in time.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace vorsk {

// The platform's result for a message box ended by its time-out.
inline constexpr int kMessageBoxTimedOut = 32000;

struct TimedMessageOptions {
    std::optional<std::uint32_t> style;      // 0: one OK button, no icon
    std::optional<std::string> title;        // "友情提醒"
    std::optional<HWND> owner;               // findOwnTopWindow(own process, 1000 ms)
    std::optional<std::int32_t> timeoutMs;   // 5000
};

// Shows the box modally; returns the box's result (the button, or kMessageBoxTimedOut) minus 1.
std::int32_t showTimedMessage(const std::string& text, const TimedMessageOptions& options = {});

// The first visible top-level window in Z order that belongs to the process and has no parent or
// owner; nullptr when none is found within the limit.
HWND findOwnTopWindow(DWORD processId, std::uint32_t limitMs);

}  // namespace vorsk
