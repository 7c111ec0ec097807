// The self-test report a user attaches to a problem report: UTF-8 with a byte-order mark (so that
// Notepad of every Windows version reads it as UTF-8), CRLF line ends, one "标签: 值" line per
// fact, the overall result last but for the failure log's last lines ("失败日志: <line>"), which
// follow it when there is a log. The labels stay as they are: people and tools read them.
#pragma once

#include <cstddef>
#include <string>

#include "input/timing.h"
#include "selftest/self_test_results.h"
#include "selftest/self_test_verdict.h"

namespace vorsk {

// How many of the failure log's last lines the report ends with.
inline constexpr std::size_t kReportedFailureLogLines = 20;

// The report's file name, in the run directory.
inline constexpr char kSelfTestReportName[] = "自检报告.txt";

std::string formatSelfTestReport(const SelfTestResults& results, const Verdict& verdict);

// A duration as milliseconds with three decimals ("12.345"), rounded half away from zero to the
// nearest microsecond.
std::string millisecondsText(Ticks duration);

}  // namespace vorsk
