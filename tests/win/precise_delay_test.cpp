// Waits on the waitable timers and the sliced-sleep fallback, with and without a stop event.
#include "input/timing_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "support/test_window.h"

namespace vorsk {
namespace {

using std::chrono::milliseconds;

UniqueHandle manualEvent() { return UniqueHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr)); }

constexpr TimerKind kKinds[] = {TimerKind::highResolution, TimerKind::standard, TimerKind::none};

TEST(PreciseWaiter, NeverEndsBeforeItsMoment) {
    for (const TimerKind kind : kKinds) {
        const UniqueHandle stop = manualEvent();
        PreciseWaiter waiter({.stop = stop.get(), .only = kind});
        EXPECT_EQ(waiter.timerKind(), kind);
        for (const int ms : {1, 3, 7}) {
            const auto due = PerformanceClock::now() + milliseconds(ms);
            EXPECT_TRUE(waiter.waitUntil(due));
            EXPECT_GE(PerformanceClock::now(), due) << static_cast<int>(kind) << ": " << ms << " ms";
        }
        EXPECT_TRUE(waiter.waitUntil(PerformanceClock::now() - milliseconds(1)));  // a moment passed: at once
    }
}

TEST(PreciseWaiter, StopEventEndsTheWait) {
    for (const TimerKind kind : kKinds) {
        const UniqueHandle stop = manualEvent();
        PreciseWaiter waiter({.stop = stop.get(), .only = kind});
        std::thread stopper([&] { SetEvent(stop.get()); });
        EXPECT_FALSE(waiter.waitFor(std::chrono::minutes(10))) << static_cast<int>(kind);
        stopper.join();
        EXPECT_FALSE(waiter.waitFor(milliseconds(1))) << "already signalled";
        EXPECT_FALSE(waiter.waitUntil(PerformanceClock::now() - Ticks(1))) << "signalled, moment passed";
    }
}

TEST(PreciseDelay, DispatchesMessagesAndLeavesAQuitForTheLoop) {
    test::TestWindow window;
    PostMessageW(window.hwnd(), WM_USER + 7, 42, 0);
    EXPECT_TRUE(preciseDelay(milliseconds(20)));
    EXPECT_EQ(window.received(WM_USER + 7), std::vector<WPARAM>{42});

    PostQuitMessage(3);
    EXPECT_TRUE(preciseDelay(milliseconds(5)));
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);

    for (const milliseconds ms : {milliseconds(0), milliseconds(-1), milliseconds(-5000), milliseconds::min()})
        EXPECT_TRUE(preciseDelay(ms));
}

}  // namespace
}  // namespace vorsk
