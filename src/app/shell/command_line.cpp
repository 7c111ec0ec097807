#include "shell/command_line.h"

#include <array>
#include <optional>
#include <string_view>

#include "common/ascii_case.h"

namespace vorsk {

namespace {

// The switch's name without its "/" or "-"; none when the argument is no switch.
std::optional<std::string_view> switchName(std::string_view argument) {
    if (argument.size() < 2 || (argument.front() != '/' && argument.front() != '-')) return std::nullopt;
    return argument.substr(1);
}

// The arguments after the switch go to its reader, which returns the command or the usage error.
struct Switch {
    std::string_view name;
    Command (*read)(std::span<const std::string> rest);
};

constexpr std::array kSwitches{
    // Takes no values; anything after it is ignored, as anything else on the command line.
    Switch{"selftest", [](std::span<const std::string>) -> Command { return SelfTestRun{}; }},
};

}  // namespace

Command readCommandLine(std::span<const std::string> arguments) {
    if (arguments.empty()) return NormalStart{};
    const auto name = switchName(arguments.front());
    if (!name) return NormalStart{};
    for (const Switch& known : kSwitches) {
        if (equalIgnoringAsciiCase(*name, known.name)) return known.read(arguments.subspan(1));
    }
    return NormalStart{};
}

}  // namespace vorsk
