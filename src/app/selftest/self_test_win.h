// "Vorsk.exe /selftest": measures what the program needs of this Windows and writes
// kSelfTestReportName into the run directory. Shows no window and ends within 15 seconds, also
// when a probe hangs in the system.
#pragma once

#include <string>

#include "selftest/self_test_results.h"

namespace vorsk {

// What the program's start did before the self-test began.
struct SelfTestStart {
    std::string runDirectory;
    ThrottlingFacts throttling;  // optOutOfPowerThrottling's outcome
    std::string programVersion;  // as the version resource has it
};

// Runs every probe, writes the report; the process's exit code (selfTestExitCode).
int runSelfTest(const SelfTestStart& start);

}  // namespace vorsk
