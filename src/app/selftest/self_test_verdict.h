// What the self-test's findings mean for the user: what keeps the program from working (the hooks
// the recorder needs, a timer for the waits, a run directory to save in) and what only deserves a
// look.
#pragma once

#include <string>
#include <vector>

#include "selftest/self_test_results.h"

namespace vorsk {

struct Verdict {
    std::vector<std::string> failures;  // essential: recording, timing or saving cannot work
    std::vector<std::string> warnings;  // the program works; something is worth reporting
};

Verdict judge(const SelfTestResults& results);

// 0 when nothing essential failed and the report was written; 1 otherwise.
int selfTestExitCode(const Verdict& verdict, bool reportWritten);

}  // namespace vorsk
