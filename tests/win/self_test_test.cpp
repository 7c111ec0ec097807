// The self-test's Windows probes on the real system, and the whole self-test into a run directory.
// Figures depend on the machine: only their presence and form are checked.
#include "selftest/self_test_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/run_paths.h"
#include "common/wide.h"
#include "selftest/hook_probe_win.h"
#include "selftest/self_test_report.h"
#include "selftest/system_probes_win.h"
#include "selftest/timer_probe_win.h"
#include "support/temp_run_dir.h"

namespace vorsk {
namespace {

using namespace std::chrono_literals;

// Binary mode keeps "\r\n" as written, so the checks below see the report's real line ends. A file
// that cannot be opened gives an empty string.
std::string fileBytes(const std::string& path) {
    std::ifstream in(std::filesystem::path(widen(path)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SelfTestProbes, HooksInstallAndInjectedMovesComeBack) {
    // Five moves are injected, with a deadline well ahead, so the deadline does not cut the probe
    // short.
    const HookFacts facts = probeHooks(5, PerformanceClock::now() + 30s);
    EXPECT_TRUE(facts.mouseInstalled);
    EXPECT_TRUE(facts.keyboardInstalled);
    EXPECT_EQ(facts.sent, 5);
    EXPECT_FALSE(facts.roundTrips.empty());
    // Round trips can be fewer than moves sent, because a move that does not come back is not
    // counted.
    EXPECT_LE(facts.roundTrips.size(), 5u);
    // A move counts only when it came back within its second; a later one is lost.
    for (const Ticks t : facts.roundTrips) EXPECT_LT(t, 1s);
}

TEST(SelfTestProbes, NoMoveIsSentAfterTheDeadline) {
    // The deadline has already passed, so the hooks are still installed but no move is sent.
    const HookFacts facts = probeHooks(5, PerformanceClock::now() - 1ms);
    EXPECT_TRUE(facts.mouseInstalled);
    EXPECT_TRUE(facts.keyboardInstalled);
    EXPECT_EQ(facts.sent, 0);
    EXPECT_TRUE(facts.roundTrips.empty());
}

TEST(SelfTestProbes, TimerWaitsAreMeasuredUpToTheDeadline) {
    // Twenty waits are timed at each of the two intervals, one lateness per wait.
    const TimerFacts full = probeTimer(20, PerformanceClock::now() + 60s);
    EXPECT_NE(full.kind, TimerKind::none);
    EXPECT_EQ(full.waitsPerRun, 20);
    EXPECT_EQ(full.lateness1ms.size(), 20u);
    EXPECT_EQ(full.lateness10ms.size(), 20u);

    // With the deadline at the call itself, no wait is measured, while the probe still returns its
    // facts.
    const TimerFacts cut = probeTimer(20, PerformanceClock::now());
    EXPECT_TRUE(cut.lateness1ms.empty());
    EXPECT_TRUE(cut.lateness10ms.empty());
}

TEST(SelfTestProbes, SystemAndDpi) {
    const SystemFacts system = probeSystem();
    ASSERT_TRUE(system.version);
    EXPECT_GE(system.version->major, 6u);  // Windows 7 or later
    EXPECT_TRUE(system.elevated.has_value());
    const DpiFacts dpi = probeDpi();
    EXPECT_NE(dpi.query, DpiQuery::none);
    EXPECT_NE(dpi.awareness, DpiAwareness::unknown);
    EXPECT_GT(dpi.displayDpi, 0u);
}

TEST(SelfTest, WritesTheReportIntoTheRunDirectory) {
    const std::string dir = test::makeTempRunDir(L"selftest");
    EXPECT_EQ(runSelfTest({dir, {true, 0x5}, "1.1.0.0"}), 0);
    const std::string report = fileBytes(joinPath(dir, kSelfTestReportName));
    // rfind at position 0 tests the start. The report opens with the UTF-8 byte-order mark and
    // then the version line.
    EXPECT_EQ(report.rfind("\xEF\xBB\xBF程序版本: 1.1.0.0\r\n", 0), 0u);
    EXPECT_NE(report.find("\r\n运行目录: " + dir + "\r\n"), std::string::npos);
    EXPECT_NE(report.find("\r\n总体结果: 通过"), std::string::npos);
    // Nothing else is left behind: the write probe's file is gone.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(widen(dir))))
        ++files;
    // One entry, which is the report itself.
    EXPECT_EQ(files, 1);
    test::removeRunDir(dir);
}

TEST(SelfTest, ARunDirectoryThatCannotBeWrittenFails) {
    const std::string parent = test::makeTempRunDir(L"selftest");
    const std::string missing = joinPath(parent, "missing");
    // A run directory that does not exist makes runSelfTest return 1, and it is not created.
    EXPECT_EQ(runSelfTest({missing, {false, 0}, "1.1.0.0"}), 1);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(widen(missing))));
    test::removeRunDir(parent);
}

}  // namespace
}  // namespace vorsk
