#include "playback/replay_speed.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "common/number_text.h"

namespace vorsk {

bool replaySpeedValid(double speed) {
    // Written so that NaN, which compares false with everything, is refused too.
    return speed >= kSlowestReplaySpeed && speed <= kFastestReplaySpeed;
}

double usableReplaySpeed(double speed) {
    if (std::isnan(speed)) return 1.0;
    return std::clamp(speed, kSlowestReplaySpeed, kFastestReplaySpeed);
}

std::string replaySpeedText(double speed) {
    // Fixed notation of the largest double takes 309 digits.
    std::array<char, 400> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), speed, std::chars_format::fixed);
    if (ec != std::errc()) return "1";
    return std::string(buffer.data(), end);
}

std::optional<double> readReplaySpeed(std::string_view text) {
    const std::string ascii = asciiNumberText(text);
    std::string_view digits = ascii;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    bool point = false, digit = false;
    for (const char c : digits) {
        if (c == '.' && !point) point = true;
        else if (c >= '0' && c <= '9') digit = true;
        else return std::nullopt;
    }
    if (!digit) return std::nullopt;
    double speed = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), speed, std::chars_format::fixed);
    if (ec != std::errc() || end != digits.data() + digits.size() || !replaySpeedValid(speed)) return std::nullopt;
    return speed;
}

}  // namespace vorsk
