// What the program is asked to do by its command line. Portable: the arguments come in as UTF-8,
// without the program's own name (main_win.cpp reads them from the system).
//
// A switch is written "/name" or "-name", its name in any ASCII case; the first argument picks
// what to do and the switch reads the arguments after it. A first argument that is no switch
// starts normally (as a file dropped on the program does); a switch this version does not know,
// or bad values, give a UsageError. main_win.cpp's std::visit refuses to build until it handles every
// alternative.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace vorsk {

// No argument, or a first one that is no switch: the main window, exactly as without arguments.
struct NormalStart {
    friend bool operator==(const NormalStart&, const NormalStart&) = default;
};
// "/selftest": measure what the program needs of this Windows and write the report; no window.
struct SelfTestRun {
    friend bool operator==(const SelfTestRun&, const SelfTestRun&) = default;
};
// "/?", "-?", "/help": the usage.
struct UsageRequest {
    friend bool operator==(const UsageRequest&, const UsageRequest&) = default;
};
// A command line that cannot be carried out; `message` says why, in a short Chinese sentence.
struct UsageError {
    std::string message;
    friend bool operator==(const UsageError&, const UsageError&) = default;
};

// The random-pause bounds as the boxes take them: seconds, ASCII digits.
struct RandomPause {
    std::string minSeconds;
    std::string maxSeconds;
    friend bool operator==(const RandomPause&, const RandomPause&) = default;
};

// "/play 名称 [/count N | /endless] [/random 最小秒 最大秒] [/speed 倍数]": replay as F4 does with
// these settings. Without /count and /endless one pass; without /random no random pause; without
// /speed at the recorded pace, whatever the options say.
struct PlayRequest {
    std::string name;
    std::int32_t count = 1;
    bool endless = false;
    std::optional<RandomPause> random;
    double speed = 1.0;  // replaySpeedValid
    friend bool operator==(const PlayRequest&, const PlayRequest&) = default;
};

// "/export 名称 文件".
struct ExportRequest {
    std::string name;
    std::string file;
    friend bool operator==(const ExportRequest&, const ExportRequest&) = default;
};

// "/import 文件… [/replace]".
struct ImportRequest {
    std::vector<std::string> files;
    bool replace = false;
    friend bool operator==(const ImportRequest&, const ImportRequest&) = default;
};

using Command =
    std::variant<NormalStart, SelfTestRun, UsageRequest, UsageError, PlayRequest, ExportRequest, ImportRequest>;

Command readCommandLine(std::span<const std::string> arguments);

// A random-pause bound as the command line takes it: the whole text one non-negative decimal
// (full-width forms count as ASCII, as in the boxes); the ASCII text, or none.
std::optional<std::string> readSecondsArgument(std::string_view text);
// A pass count: the whole text digits, 1 up to the count box's largest value; none otherwise.
std::optional<std::int32_t> readCountArgument(std::string_view text);

}  // namespace vorsk
