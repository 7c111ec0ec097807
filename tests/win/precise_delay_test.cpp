// Waits on the waitable timers and the sliced-sleep fallback, with and without a stop event.
#include "input/precise_delay_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "support/test_window.h"

namespace vorsk {
namespace {

using Timer = PreciseWaiter::Timer;

struct EventHandle {
    HANDLE h = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ~EventHandle() { CloseHandle(h); }
};

constexpr Timer kKinds[] = {Timer::highResolution, Timer::standard, Timer::none};

TEST(PreciseWaiter, NeverEndsBeforeItsMoment) {
    for (const Timer kind : kKinds) {
        EventHandle stop;
        PreciseWaiter waiter(stop.h, false, kind);
        EXPECT_EQ(waiter.timer(), kind);
        for (const std::int64_t ms : {1, 3, 7}) {
            const std::int64_t due = counterTicks() + ms * 10000;
            EXPECT_TRUE(waiter.waitUntil(due));
            EXPECT_GE(counterTicks(), due) << static_cast<int>(kind) << ": " << ms << " ms";
        }
        EXPECT_TRUE(waiter.waitUntil(counterTicks() - 10000));  // a moment passed: at once
    }
}

TEST(PreciseWaiter, StopEventEndsTheWait) {
    for (const Timer kind : kKinds) {
        EventHandle stop;
        PreciseWaiter waiter(stop.h, false, kind);
        std::thread stopper([&] { SetEvent(stop.h); });
        EXPECT_FALSE(waiter.waitFor(600LL * 10'000'000)) << static_cast<int>(kind);  // ten minutes
        stopper.join();
        EXPECT_FALSE(waiter.waitFor(10000)) << "already signalled";
        EXPECT_FALSE(waiter.waitUntil(counterTicks() - 1)) << "signalled, moment passed";
    }
}

TEST(PreciseDelay, DispatchesMessagesAndLeavesAQuitForTheLoop) {
    test::TestWindow window;
    PostMessageW(window.hwnd(), WM_USER + 7, 42, 0);
    EXPECT_TRUE(preciseDelay(20));
    EXPECT_EQ(window.received(WM_USER + 7), std::vector<WPARAM>{42});

    PostQuitMessage(3);
    EXPECT_TRUE(preciseDelay(5));
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);

    for (const std::int64_t ms : {0LL, -1LL, -5000LL, INT64_MIN}) EXPECT_TRUE(preciseDelay(ms));
}

}  // namespace
}  // namespace vorsk
