/*
 * Turns a /play request into newline-separated text and back, and turns exit codes into window
 * replies and back. The decoder accepts only text the encoder would write: an optional speed line,
 * five fixed fields, then the name. The running copy uses handOverAnswer to decide whether it is
 * busy and playbackSettingsOf to build the replay's settings. The sending copy uses answerOfReply
 * to read the exit code the window returned.
 */
#include "shell/play_hand_over.h"

#include "common/number_text.h"
#include "playback/replay_speed.h"

#include <array>

namespace vorsk {

namespace {

// The five fields are count, endless, random, lowest seconds and highest seconds. Everything after
// the fifth newline is the name, so the name may itself hold newlines.
constexpr std::size_t kFieldsBeforeName = 5;
constexpr std::string_view kSpeedPrefix = "speed ";
// Each answer's reply is this base plus its exit code value.
constexpr std::intptr_t kReplyBase = 0x564B00;

// Only the exact texts "0" and "1" are read; anything else, even an empty field, makes the decode
// fail.
std::optional<bool> readFlag(std::string_view text) {
    if (text == "0") return false;
    if (text == "1") return true;
    return std::nullopt;
}

}  // namespace

std::string encodePlayRequest(const PlayRequest& request) {
    std::string data;
    // The speed line is written only when the speed is not exactly 1.0, so a request at the
    // recorded pace starts directly with its count.
    if (request.speed != 1.0) data.append(kSpeedPrefix).append(replaySpeedText(request.speed)) += '\n';
    data += std::to_string(request.count) + '\n' + (request.endless ? "1" : "0") + '\n' +
            (request.random ? "1" : "0") + '\n';
    // Without a random pause, two empty lines still fill both bound fields. For example, count 3,
    // not endless, no random pause and name "a" encode as "3\n0\n0\n\n\na".
    if (request.random) data += request.random->minSeconds + '\n' + request.random->maxSeconds + '\n';
    else data += "\n\n";
    return data + request.name;
}

std::optional<PlayRequest> decodePlayRequest(std::string_view data) {
    double speed = 1.0;
    if (data.starts_with(kSpeedPrefix)) {
        const std::size_t end = data.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view text = data.substr(kSpeedPrefix.size(), end - kSpeedPrefix.size());
        // The speed text must be exactly the text the encoder would write for the value it reads
        // as. Any other spelling of a valid speed is refused.
        const auto read = readReplaySpeed(text);
        // Only as the encoder writes it.
        if (!read || replaySpeedText(*read) != text) return std::nullopt;
        speed = *read;
        data.remove_prefix(end + 1);
    }
    // Each of the five fields must end in a newline; data that runs out before the fifth gives no
    // request.
    std::array<std::string_view, kFieldsBeforeName> fields;
    for (std::string_view& field : fields) {
        const std::size_t end = data.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        field = data.substr(0, end);
        data.remove_prefix(end + 1);
    }
    PlayRequest request;
    // The name is the whole rest of the data, newlines included.
    request.name = std::string(data);
    const auto count = readCountArgument(fields[0]);
    const auto endless = readFlag(fields[1]);
    const auto random = readFlag(fields[2]);
    // A name from a command line holds no NUL.
    if (request.name.empty() || request.name.find('\0') != std::string::npos || !count || !endless || !random) return std::nullopt;
    request.count = *count;
    request.endless = *endless;
    request.speed = speed;
    if (*random) {
        const auto low = readSecondsArgument(fields[3]);
        const auto high = readSecondsArgument(fields[4]);
        // A bound must read back as its own text unchanged, so a bound the reader would rewrite is
        // refused.
        if (!low || !high || *low != fields[3] || *high != fields[4]) return std::nullopt;
        request.random = RandomPause{*low, *high};
    } else if (!fields[3].empty() || !fields[4].empty()) {
        return std::nullopt;
    }
    return request;
}

std::intptr_t replyOf(ExitCode answer) { return kReplyBase + exitCodeValue(answer); }

std::optional<ExitCode> answerOfReply(std::intptr_t reply) {
    // Only these four exit codes count as answers; a reply matching any other value, such as
    // stopped or 0, gives none.
    for (const ExitCode answer : {ExitCode::done, ExitCode::badUsage, ExitCode::noSuchRecording, ExitCode::busy}) {
        if (reply == replyOf(answer)) return answer;
    }
    return std::nullopt;
}

// Any recorder or player phase other than idle makes the answer busy.
ExitCode handOverAnswer(RecorderPhase recorder, PlayerPhase player) {
    if (recorder != RecorderPhase::idle || player != PlayerPhase::idle) return ExitCode::busy;
    return ExitCode::done;
}

PlaybackSettings playbackSettingsOf(const PlayRequest& request) {
    PlaybackSettings settings;
    settings.count = request.count;
    settings.endless = request.endless;
    settings.randomExtra = request.random.has_value();
    settings.speed = request.speed;
    if (request.random) {
        // The bounds are converted from their seconds text to milliseconds; without a random
        // pause, lowerMs and upperMs keep the defaults of PlaybackSettings.
        settings.lowerMs = readMillisecondsInt32(request.random->minSeconds);
        settings.upperMs = readMillisecondsInt32(request.random->maxSeconds);
    }
    return settings;
}

}  // namespace vorsk
