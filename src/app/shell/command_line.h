// What the program is asked to do by its command line. Portable: the arguments come in as UTF-8,
// without the program's own name (main.cpp reads them from the system).
//
// A switch is written "/name" or "-name", its name in any ASCII case; only the first argument
// picks what to do. Each further switch becomes one more alternative of Command (with the values
// it reads) and returns CommandLineError for bad usage; main.cpp's std::visit then refuses to
// build until it handles the new case.
#pragma once

#include <span>
#include <string>
#include <variant>

namespace vorsk {

// No switch, or one this version does not know: the main window, exactly as without arguments.
struct NormalStart {
    friend bool operator==(const NormalStart&, const NormalStart&) = default;
};
// "/selftest": measure what the program needs of this Windows and write the report; no window.
struct SelfTestRun {
    friend bool operator==(const SelfTestRun&, const SelfTestRun&) = default;
};

using Command = std::variant<NormalStart, SelfTestRun>;

Command readCommandLine(std::span<const std::string> arguments);

}  // namespace vorsk
