// The exit codes of Vorsk.exe run from the command line, and the usage text that documents them.
// Portable.
#pragma once

#include <string>

#include "exchange/unattended_exchange.h"
#include "playback/player_state.h"

namespace vorsk {

enum class ExitCode : int {
    done = 0,             // the replay ended, the request was accepted, the usage was shown
    badUsage = 1,         // the command line is wrong, or the switch is not available
    noSuchRecording = 2,  // no recording of that name, or its file cannot be read
    busy = 3,             // another Vorsk is recording, naming a recording or replaying
    fileRefused = 4,      // import: a file was refused; export: the file was not written
    stopped = 5,          // the replay was stopped (F4, the button, the window closed) before its end
    undelivered = 6,      // the system took none of the replay's input (a locked screen, say)
};

constexpr int exitCodeValue(ExitCode code) { return static_cast<int>(code); }

// The exit code of a replay started from the command line, once it ended.
ExitCode exitCodeOf(ReplayOutcome outcome);

// The exit code of an export or import from the command line, by its status.
ExitCode exitCodeOf(const Status& unattended);

// The short Chinese message for an exit code other than done; "" for done.
std::string exitCodeMessage(ExitCode code);

// The usage: every form of the command line and every exit code.
std::string usageText();

}  // namespace vorsk
