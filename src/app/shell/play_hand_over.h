// A /play request handed to a Vorsk that already runs: its encoding (sent as WM_COPYDATA to the
// running copy's main window) and the answer that copy gives. Portable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "playback/playback_run.h"
#include "playback/player_state.h"
#include "recorder/recorder_state.h"
#include "shell/command_line.h"
#include "shell/exit_code.h"

namespace vorsk {

// COPYDATASTRUCT::dwData of a play request ("VKP1"); other data sent to the window is not one.
inline constexpr std::uint32_t kPlayRequestTag = 0x564B5031;

// UTF-8 lines: count, endless (0/1), random (0/1), lowest and highest seconds, then the name,
// which runs to the end and so may hold any character. A speed other than 1 comes first, on a line
// "speed <倍数>" of its own: a copy that predates the speed refuses such a request (its first line
// is no count) rather than replay it at the recorded pace, and still takes every other one.
std::string encodePlayRequest(const PlayRequest& request);
// The request, or none when the data is no request this version writes (each field as the command
// line reader takes it).
std::optional<PlayRequest> decodePlayRequest(std::string_view data);

// The window's reply to a request carries the exit code off 0, since a window that does not know
// the request replies 0; a reply that is no answer of handOverAnswer or of the recording's lookup
// gives none.
std::intptr_t replyOf(ExitCode answer);
std::optional<ExitCode> answerOfReply(std::intptr_t reply);

// The settings a request's replay plays with: its count or endless, its speed, and its random pause
// when it names one (the bounds read as the boxes read them), none otherwise.
PlaybackSettings playbackSettingsOf(const PlayRequest& request);

// What a running copy answers before it looks for the recording: busy while it records, names a
// recording or replays (starting and stopping included), since one replay at a time is sent. An
// auto-clicker does not count: it runs beside a replay in this program, as F4 allows.
ExitCode handOverAnswer(RecorderPhase recorder, PlayerPhase player);

}  // namespace vorsk
