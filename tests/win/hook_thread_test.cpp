// The hook thread's life with any body: the constructor returns once the body has reported (or
// returned without), and a body that got its hooks keeps them, on its own thread, until the
// HookThread goes.
#include "recorder/hook_thread_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

namespace vorsk {
namespace {

struct BodyTrace {
    std::atomic<DWORD> ranOn{0};
    std::atomic<bool> returned{false};
};

TEST(HookThread, ReportsWhatTheBodyFound) {
    struct Case {
        const char* what;
        int serve;  // -1: the body returns without calling serve
    };
    for (const Case c : {Case{"no serve", -1}, Case{"incomplete", 0}, Case{"complete", 1}}) {
        BodyTrace trace;
        {
            const HookThread thread([&](const HookThread::Serve& serve) {
                trace.ranOn = GetCurrentThreadId();
                if (c.serve >= 0) serve(c.serve == 1);
                trace.returned = true;
            });
            EXPECT_EQ(thread.complete(), c.serve == 1) << c.what;
            EXPECT_EQ(trace.ranOn.load(), thread.threadId()) << c.what;
            EXPECT_NE(thread.threadId(), GetCurrentThreadId()) << c.what;
            // Complete: the body serves its hooks until the HookThread goes.
            if (c.serve == 1) {
                EXPECT_FALSE(trace.returned) << c.what;
            }
        }
        EXPECT_TRUE(trace.returned) << c.what;
    }
}

// A serve called twice reports once and does not wait again.
TEST(HookThread, ServeReportsOnce) {
    std::atomic<bool> returned{false};
    {
        const HookThread thread([&](const HookThread::Serve& serve) {
            serve(false);
            serve(true);
            returned = true;
        });
        EXPECT_FALSE(thread.complete());
    }
    EXPECT_TRUE(returned);
}

}  // namespace
}  // namespace vorsk
