#include "selftest/self_test_win.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "common/run_paths.h"
#include "common/handles_win.h"
#include "recordings/locale_clock.h"
#include "recordings/timestamp_text.h"
#include "selftest/directory_probe.h"
#include "selftest/hook_probe_win.h"
#include "selftest/self_test_report.h"
#include "storage/failure_log.h"
#include "selftest/self_test_verdict.h"
#include "selftest/system_probes_win.h"
#include "selftest/timer_probe_win.h"
#include "storage/file_store.h"

namespace vorsk {

namespace {

using namespace std::chrono_literals;

// The time line, from the start of the self-test: the hook round trips end by 4 s, every probe by
// 12 s; a probe still running at 13 s (stuck in a system call) is left behind and its section
// reported unfinished. Writing the report then takes well under a second of the 15 allowed.
constexpr auto kHookTime = 4s;
constexpr auto kProbeTime = 12s;
constexpr auto kGiveUpTime = 13s;
constexpr int kRoundTrips = 20;
constexpr int kTimerWaits = 200;
constexpr std::string_view kProbeFileName = "自检临时文件.tmp";

// The probes' findings as they come in, shared with a probe thread that may outlive the wait.
struct Progress {
    std::mutex mutex;
    SelfTestResults results;
    UniqueHandle done{CreateEventW(nullptr, TRUE, FALSE, nullptr)};  // set when every probe has run

    template <class Section, class Facts>
    void publish(Section SelfTestResults::*section, Facts facts) {
        std::lock_guard lock(mutex);
        results.*section = std::move(facts);
    }
};

// Quick questions first, the long measurements last: a probe that runs out of time costs only
// what comes after it.
void runProbes(Progress& progress, const std::string& runDir, PerformanceClock::time_point start) {
    progress.publish(&SelfTestResults::system, probeSystem());
    progress.publish(&SelfTestResults::dpi, probeDpi());
    progress.publish(&SelfTestResults::directory,
                     DirectoryFacts{runDir, canSaveAndDelete(joinPath(runDir, kProbeFileName))});
    progress.publish(&SelfTestResults::hooks, probeHooks(kRoundTrips, start + kHookTime));
    progress.publish(&SelfTestResults::timer, probeTimer(kTimerWaits, start + kProbeTime));
}

// Waits for the probes until the give-up time; what they found by then.
SelfTestResults probeResults(const std::string& runDir, PerformanceClock::time_point start) {
    auto progress = std::make_shared<Progress>();
    if (!progress->done) return {};  // every section unfinished, and the verdict says so
    std::thread probes;
    try {
        probes = std::thread([progress, runDir, start] {
            runProbes(*progress, runDir, start);
            SetEvent(progress->done.get());
        });
    } catch (const std::system_error&) {
        return {};
    }
    const auto giveUp = std::chrono::duration_cast<std::chrono::milliseconds>(kGiveUpTime).count();
    const bool done = WaitForSingleObject(progress->done.get(), static_cast<DWORD>(giveUp)) == WAIT_OBJECT_0;
    SelfTestResults results;
    {
        std::lock_guard lock(progress->mutex);
        results = progress->results;
    }
    // A thread stuck in the system cannot be joined; the end of the process ends it.
    if (done) {
        probes.join();
    } else {
        probes.detach();
    }
    return results;
}

}  // namespace

int runSelfTest(const SelfTestStart& start) {
    const auto startedAt = PerformanceClock::now();
    SelfTestResults results = probeResults(start.runDirectory, startedAt);
    results.programVersion = start.programVersion;
    results.startedAt = formatTimestamp(currentLocalTime(), 1, 0, 2, true);  // yyyy-MM-dd hh:mm:ss
    results.throttling = start.throttling;
    results.elapsed = PerformanceClock::now() - startedAt;
    results.failureLog = lastFailureLines(joinPath(start.runDirectory, kFailureLogName), kReportedFailureLogLines);
    const Verdict verdict = judge(results);
    const std::string report = formatSelfTestReport(results, verdict);
    const std::string_view parts[] = {report};
    FileLock none;
    const bool written = replaceFile(joinPath(start.runDirectory, kSelfTestReportName), parts, none).ok();
    return selfTestExitCode(verdict, written);
}

}  // namespace vorsk
