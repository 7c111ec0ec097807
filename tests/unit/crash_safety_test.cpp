// A process killed while it rewrites a large database leaves the old or the new content, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "shared/db_rewrite_loop.h"
#include "support/temp_dir.h"

namespace vorsk {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

TEST(CrashSafety, KilledWhileRewritingLeavesOldOrNewContent) {
    testing::TempDir dir;
    const std::string path = dir.file("big.EDB");
    ASSERT_TRUE(crashtest::writeFirstGeneration(path));
    ASSERT_EQ(crashtest::generationOf(path), 0);

    // One cycle here, to spread the kill moments over the phases of a cycle.
    const auto start = Clock::now();
    Clock::time_point closing;
    ASSERT_TRUE(crashtest::rewriteOnce(path, [&] { closing = Clock::now(); }));
    const auto end = Clock::now();
    const auto cycle = std::chrono::duration_cast<microseconds>(end - start).count();
    const auto close = std::chrono::duration_cast<microseconds>(end - closing).count();
    ASSERT_EQ(crashtest::generationOf(path), 1);

    // Even kills: any moment of the first few cycles. Odd kills: a moment of the close (writing,
    // flushing and renaming the new file), after the child says it begins one.
    std::mt19937 rng(20240305);
    std::uniform_int_distribution<long long> anyMoment(0, 3 * cycle);
    std::uniform_int_distribution<long long> closeMoment(0, close + close / 4);
    int seen[2] = {0, 0};
    int leftTemp = 0;
    constexpr int kKills = 40;
    for (int k = 0; k < kKills; ++k) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            const auto tell = [&] { (void)!::write(pipeFds[1], "c", 1); };
            for (;;) {
                if (!crashtest::rewriteOnce(path, tell)) ::_exit(3);
            }
        }
        ::close(pipeFds[1]);
        if (k % 2 == 1) {
            char c = 0;
            ASSERT_EQ(::read(pipeFds[0], &c, 1), 1);
            std::this_thread::sleep_for(microseconds(closeMoment(rng)));
        } else {
            std::this_thread::sleep_for(microseconds(anyMoment(rng)));
        }
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;

        if (testing::exists(path + ".tmp")) ++leftTemp;
        const int g = crashtest::generationOf(path);
        ASSERT_TRUE(g == 0 || g == 1) << "kill " << k << " left a file that is neither content";
        ++seen[g];
    }
    std::cout << "kills: " << kKills << "; old/new content after them: " << seen[0] << "/" << seen[1]
              << "; a half-written new file was left behind by " << leftTemp << "; cycle " << cycle / 1000
              << " ms, of which close " << close / 1000 << " ms\n";
}

}  // namespace
}  // namespace vorsk
