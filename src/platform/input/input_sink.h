// Where synthetic input goes: the system (SystemInput) or, in tests, a recording fake.
#pragma once

#include <cstdint>
#include <span>

namespace vorsk {

// Mouse button codes.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 3;
inline constexpr int kLowerSideButtonCode = 4;  // XBUTTON1, "back"
inline constexpr int kUpperSideButtonCode = 5;  // XBUTTON2, "forward"

// Mouse action codes.
inline constexpr int kButtonClick = 1;  // down and up at once
inline constexpr int kButtonDown = 3;
inline constexpr int kButtonUp = 4;

// Key action codes; any value other than down and up is a press (the auto-clicker passes 0).
inline constexpr int kKeyDown = 1;
inline constexpr int kKeyUp = 2;
inline constexpr int kKeyPress = 0;

// Input events the system took and refused since the sink was made (SendInput's count).
struct DeliveryTally {
    std::uint64_t accepted = 0;
    std::uint64_t refused = 0;
};

// Whether nothing sent between the tallies `before` and `after` reached the system although
// something was sent: SendInput takes no input while the desktop is locked or another desktop has
// the input (a UAC prompt, say), and does not say so in any other way.
inline bool nothingDelivered(DeliveryTally before, DeliveryTally after) {
    return after.refused > before.refused && after.accepted == before.accepted;
}

class InputSink {
public:
    virtual ~InputSink() = default;

    // Absolute screen coordinates.
    virtual void moveCursor(int x, int y) = 0;
    virtual void mouseButton(int button, int action) = 0;
    // Wheel amount in the system's units (120 a notch); positive turns away from the user.
    virtual void turnWheel(int distance) = 0;
    // The horizontal wheel, in the same units; positive turns to the right.
    virtual void turnHorizontalWheel(int distance) = 0;
    // Only the low 8 bits of `virtualKey` reach the system.
    virtual void strikeKey(int virtualKey, int action) = 0;
    // All keys down in order, then up in reverse order, as one uninterrupted sequence. Returns the
    // number of events the system accepted.
    virtual int strikeKeyCombination(std::span<const int> keys) = 0;
    // Whether the system has the key down now; true when it cannot tell (a release is then sent
    // to be sure).
    virtual bool keyIsDown(int virtualKey) { return (void)virtualKey, true; }
    // What the system took so far; a sink that cannot tell reports nothing refused.
    virtual DeliveryTally delivered() const { return {}; }
};

}  // namespace vorsk
