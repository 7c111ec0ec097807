// One captured mouse or keyboard event and the list of them.
#pragma once

#include <cstdint>
#include <vector>

namespace vorsk {

struct RecordedEvent {
    std::int64_t id = 0;               // 1, 2, 3 ... once saved; 0 while captured
    std::int32_t source = 0;           // 1 mouse, 2 keyboard
    std::int32_t eventType = 0;        // the window message number the hook reported
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t scrollDistance = 0;   // 120 or -120 for a wheel turn (522), else 0
    std::int32_t keyCode = 0;          // virtual-key code for keyboard events
    std::int32_t waitMs = 0;           // since the previous event
    std::int32_t mouseData = 0;        // the hook's raw mouseData word

    friend bool operator==(const RecordedEvent&, const RecordedEvent&) = default;
};

// The type of the program-wide event list: emptied and refilled as a whole, appended at its end.
using EventList = std::vector<RecordedEvent>;

}  // namespace vorsk
