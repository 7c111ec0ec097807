#include "shell/command_line.h"

#include <array>
#include <limits>
#include <string_view>

#include "common/ascii_case.h"
#include "common/number_text.h"
#include "playback/replay_speed.h"

namespace vorsk {

namespace {

using Arguments = std::span<const std::string>;

// The switch's name without its "/" or "-"; none when the argument is no switch.
std::optional<std::string_view> switchName(std::string_view argument) {
    if (argument.size() < 2 || (argument.front() != '/' && argument.front() != '-')) return std::nullopt;
    return argument.substr(1);
}

bool isSwitch(std::string_view argument, std::string_view name) {
    const auto given = switchName(argument);
    return given && equalIgnoringAsciiCase(*given, name);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

UsageError unknownArgument(std::string_view argument) { return {"不认识的参数：" + std::string(argument)}; }

// Each option may be given once; after the name, every argument belongs to an option.
Command readPlay(Arguments rest) {
    if (rest.empty() || rest.front().empty() || isSwitch(rest.front(), "count") || isSwitch(rest.front(), "endless") ||
        isSwitch(rest.front(), "random") || isSwitch(rest.front(), "speed")) {
        return UsageError{"/play 后面要写录制的名称"};
    }
    PlayRequest request;
    request.name = rest.front();
    bool counted = false;
    bool sped = false;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        const std::string& argument = rest[i];
        if (isSwitch(argument, "count")) {
            if (counted) return UsageError{"/count 只能写一次"};
            if (request.endless) return UsageError{"/count 和 /endless 不能同时使用"};
            if (i + 1 >= rest.size()) return UsageError{"/count 后面要写回放次数"};
            const auto count = readCountArgument(rest[++i]);
            if (!count) return UsageError{"回放次数要是 1 到 2147483647 之间的整数：" + rest[i]};
            request.count = *count;
            counted = true;
        } else if (isSwitch(argument, "endless")) {
            if (counted) return UsageError{"/count 和 /endless 不能同时使用"};
            if (request.endless) return UsageError{"/endless 只能写一次"};
            request.endless = true;
        } else if (isSwitch(argument, "random")) {
            if (request.random) return UsageError{"/random 只能写一次"};
            if (i + 2 >= rest.size()) return UsageError{"/random 后面要写最小和最大间隔秒数"};
            const auto low = readSecondsArgument(rest[i + 1]);
            const auto high = readSecondsArgument(rest[i + 2]);
            if (!low || !high) return UsageError{"随机间隔要是秒数：" + rest[i + 1] + " " + rest[i + 2]};
            // Compared as the player reads them: whole milliseconds.
            if (readMillisecondsInt32(*low) > readMillisecondsInt32(*high))
                return UsageError{"随机间隔的最小值不能大于最大值"};
            request.random = RandomPause{*low, *high};
            i += 2;
        } else if (isSwitch(argument, "speed")) {
            if (sped) return UsageError{"/speed 只能写一次"};
            if (i + 1 >= rest.size()) return UsageError{"/speed 后面要写回放速度"};
            const auto speed = readReplaySpeed(rest[++i]);
            if (!speed) return UsageError{std::string(kReplaySpeedRefusal) + "：" + rest[i]};
            request.speed = *speed;
            sped = true;
        } else {
            return unknownArgument(argument);
        }
    }
    return request;
}

Command readExport(Arguments rest) {
    if (rest.size() < 2 || rest[0].empty() || rest[1].empty()) return UsageError{"/export 后面要写录制的名称和文件"};
    if (rest.size() > 2) return unknownArgument(rest[2]);
    return ExportRequest{rest[0], rest[1]};
}

Command readImport(Arguments rest) {
    ImportRequest request;
    for (const std::string& argument : rest) {
        if (isSwitch(argument, "replace")) {
            if (request.replace) return UsageError{"/replace 只能写一次"};
            request.replace = true;
        } else if (switchName(argument)) {
            return unknownArgument(argument);
        } else if (argument.empty()) {
            return UsageError{"文件名不能为空"};
        } else {
            request.files.push_back(argument);
        }
    }
    if (request.files.empty()) return UsageError{"/import 后面要写至少一个文件"};
    return request;
}

// Switches that take nothing refuse what follows them, so that a mistyped line is not half read.
template <class Result>
Command alone(Arguments rest) {
    if (!rest.empty()) return unknownArgument(rest.front());
    return Result{};
}

// The arguments after the switch go to its reader, which returns the command or the usage error.
struct Switch {
    std::string_view name;
    Command (*read)(Arguments rest);
};

constexpr std::array kSwitches{
    // The self-test has always ignored what follows it.
    Switch{"selftest", [](Arguments) -> Command { return SelfTestRun{}; }},
    Switch{"play", &readPlay},
    Switch{"export", &readExport},
    Switch{"import", &readImport},
    Switch{"?", &alone<UsageRequest>},
    Switch{"help", &alone<UsageRequest>},
};

}  // namespace

std::optional<std::string> readSecondsArgument(std::string_view text) {
    std::string ascii = asciiNumberText(text);
    std::string_view digits = ascii;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::size_t before = 0, after = 0;
    bool point = false;
    for (const char c : digits) {
        if (c == '.' && !point) {
            point = true;
        } else if (isDigit(c)) {
            ++(point ? after : before);
        } else {
            return std::nullopt;
        }
    }
    if (before + after == 0) return std::nullopt;
    return std::string(digits);
}

std::optional<std::int32_t> readCountArgument(std::string_view text) {
    const std::string ascii = asciiNumberText(text);
    if (ascii.empty() || ascii.size() > 10) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : ascii) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

Command readCommandLine(Arguments arguments) {
    if (arguments.empty()) return NormalStart{};
    const auto name = switchName(arguments.front());
    if (!name) return NormalStart{};
    for (const Switch& known : kSwitches) {
        if (equalIgnoringAsciiCase(*name, known.name)) return known.read(arguments.subspan(1));
    }
    return unknownArgument(arguments.front());
}

}  // namespace vorsk
