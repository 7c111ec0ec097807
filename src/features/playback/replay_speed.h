// How fast a replay runs: a factor on every recorded wait (2 halves each wait, 0.5 doubles it),
// the same rule for the options, the command line and the hand-over.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorsk {

inline constexpr double kSlowestReplaySpeed = 0.1;
inline constexpr double kFastestReplaySpeed = 10.0;
inline constexpr char kReplaySpeedRefusal[] = "回放速度必须在0.1到10倍之间";

// 0.1 to 10, both included; NaN and the infinities are none.
bool replaySpeedValid(double speed);

// The speed a schedule runs at whatever it is given: a valid speed itself, one out of range its
// nearer bound, NaN 1. The checks above refuse bad speeds where they are typed; this only keeps the
// arithmetic defined.
double usableReplaySpeed(double speed);

// The shortest decimal, without exponent, that reads back to exactly `speed`: "1", "0.5", "2.25".
std::string replaySpeedText(double speed);

// A speed as typed: the whole text one non-negative decimal without exponent ("+" before it and
// full-width forms allowed, as in the boxes) that is a valid speed; none otherwise.
std::optional<double> readReplaySpeed(std::string_view text);

}  // namespace vorsk
