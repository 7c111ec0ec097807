// The auto-click ticker: ticks run on its own thread at the interval asked for, whatever the
// creating thread does meanwhile, and none runs once the ticker is gone (one under way ends first).
#include "autoclick/precise_ticker_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <memory>


namespace vorsk {
namespace {

using namespace std::chrono_literals;

TEST(PreciseTicker, TicksOnItsOwnThreadWhileTheCreatorIsBlocked) {
    for (const int intervalMs : {1, 5}) {
        std::atomic<int> ticks{0};
        std::atomic<DWORD> tickThread{0};
        PreciseTicker ticker(std::chrono::milliseconds(intervalMs), [&] {
            tickThread = GetCurrentThreadId();
            ++ticks;
        });
        ASSERT_TRUE(ticker.running());
        EXPECT_NE(ticker.timerKind(), TimerKind::none);
        // This thread neither pumps nor waits on the ticker: the ticks come all the same.
        const ULONGLONG limit = GetTickCount64() + 10000;
        while (ticks.load() < 20 && GetTickCount64() < limit) Sleep(1);
        EXPECT_GE(ticks.load(), 20) << intervalMs << " ms";
        EXPECT_NE(tickThread.load(), GetCurrentThreadId());
    }
}

TEST(PreciseTicker, NoTickAfterItsEndAndATickUnderWayEndsFirst) {
    std::atomic<int> ticks{0};
    std::atomic<bool> inTick{false}, tickEnded{false};
    auto ticker = std::make_unique<PreciseTicker>(1ms, [&] {
        inTick = true;
        Sleep(50);  // a slow tick (a key press that waits): the end must wait for it
        ++ticks;
        tickEnded = true;
    });
    const ULONGLONG limit = GetTickCount64() + 10000;
    while (!inTick.load() && GetTickCount64() < limit) Sleep(1);
    ASSERT_TRUE(inTick.load());
    ticker.reset();
    EXPECT_TRUE(tickEnded.load());
    const int final = ticks.load();
    // Another ticker's twenty ticks later, the first has not ticked again.
    std::atomic<int> other{0};
    PreciseTicker clock(1ms, [&] { ++other; });
    while (other.load() < 20 && GetTickCount64() < limit) Sleep(1);
    EXPECT_EQ(ticks.load(), final);
}

TEST(PreciseTicker, NothingToRunMeansNoThread) {
    PreciseTicker idle(1ms, {});
    EXPECT_FALSE(idle.running());
}

}  // namespace
}  // namespace vorsk
