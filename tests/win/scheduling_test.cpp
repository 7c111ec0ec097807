// The background-timing requests: which calls are made with which arguments, the fallback when the
// first is refused, and that a refusal or a missing function changes nothing. The system's
// functions are replaced by fakes that log their calls.
#include "input/scheduling_win.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "autoclick/precise_ticker_win.h"
#include "shared/recording_input.h"
#include "playback/playback_worker_win.h"
#include "support/message_pump.h"

namespace vorsk {
namespace {

// What the fakes saw and how they answer; the fakes are plain functions, so they reach it here.
struct FakeSystem {
    // The ticker and the replay worker call the fakes from their own threads, so every field below
    // is read and written under this lock.
    std::mutex mutex;
    std::vector<std::string> calls;
    int refuseProcessCalls = 0;  // how many SetProcessInformation calls fail first
    bool refuseMultimedia = false;
    // The thread of each set and revert call, so a test can check that a revert runs where its set
    // ran.
    std::vector<DWORD> setThreads, revertThreads;

    void log(std::string call) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }
    // Returns a copy taken under the lock, safe to compare while other threads still log.
    std::vector<std::string> taken() {
        std::lock_guard lock(mutex);
        return calls;
    }
};
// The fakes are plain function pointers with no context, so they share this global. SetUp resets
// it before each case.
FakeSystem fake;
// fakeAvSet returns this non-null value as its task, and fakeAvRevert logs "task" only when it is
// handed this same value back.
const HANDLE kFakeTask = reinterpret_cast<HANDLE>(0x5A5A);

BOOL WINAPI fakeSetProcessInformation(HANDLE process, int informationClass, void* information, DWORD size) {
    // information is read as a PowerThrottlingState, so the log records the version and both masks
    // the caller filled in, together with the size it claimed.
    const auto* state = static_cast<const PowerThrottlingState*>(information);
    fake.log("process " + std::to_string(process == GetCurrentProcess()) + " class " + std::to_string(informationClass) +
             " size " + std::to_string(size) + " version " + std::to_string(state->version) + " control " +
             std::to_string(state->controlMask) + " state " + std::to_string(state->stateMask));
    // Counts down. With 1, the first call fails and the second succeeds; with 2, both fail.
    if (fake.refuseProcessCalls > 0) {
        --fake.refuseProcessCalls;
        return FALSE;
    }
    return TRUE;
}
HANDLE WINAPI fakeAvSet(const wchar_t* task, DWORD* taskIndex) {
    fake.log("set " + std::string(task == std::wstring(L"Pro Audio") ? "Pro Audio" : "other") + " index " +
             std::to_string(taskIndex != nullptr));
    // log takes the same non-recursive mutex, so it must be called before this lock is taken.
    std::lock_guard lock(fake.mutex);
    fake.setThreads.push_back(GetCurrentThreadId());
    return fake.refuseMultimedia ? nullptr : kFakeTask;
}
BOOL WINAPI fakeAvRevert(HANDLE handle) {
    fake.log(std::string("revert ") + (handle == kFakeTask ? "task" : "other"));
    std::lock_guard lock(fake.mutex);
    fake.revertThreads.push_back(GetCurrentThreadId());
    return TRUE;
}
SchedulingApi fakeApi() {
    SchedulingApi api;
    api.setProcessInformation = fakeSetProcessInformation;
    api.avSetMmThreadCharacteristics = fakeAvSet;
    api.avRevertMmThreadCharacteristics = fakeAvRevert;
    return api;
}

class Scheduling : public ::testing::Test {
protected:
    // Tests with several cases call SetUp again themselves, so each case starts from an empty log.
    void SetUp() override {
        std::lock_guard lock(fake.mutex);
        fake.calls.clear();
        fake.setThreads.clear();
        fake.revertThreads.clear();
        fake.refuseProcessCalls = 0;
        fake.refuseMultimedia = false;
    }
};

TEST_F(Scheduling, PowerThrottlingOptOutFallsBackToExecutionSpeedAlone) {
    // The result is the control mask that was accepted. With no refusal it is 5 after one call;
    // with one refusal it is 1 after two calls; with two refusals it is 0, and no third call is
    // made.
    const std::string both = "process 1 class 4 size 12 version 1 control 5 state 0";
    const std::string speed = "process 1 class 4 size 12 version 1 control 1 state 0";
    struct Case { int refusals; ULONG result; std::vector<std::string> calls; };
    const Case cases[] = {
        {0, 5, {both}},
        {1, 1, {both, speed}},  // Windows 10 does not know the timer bit
        {2, 0, {both, speed}},  // refused altogether: nothing more is tried
    };
    for (const Case& c : cases) {
        SetUp();
        fake.refuseProcessCalls = c.refusals;
        EXPECT_EQ(optOutOfPowerThrottling(fakeApi()), c.result) << c.refusals;
        EXPECT_EQ(fake.taken(), c.calls) << c.refusals;
    }
    // Every function pointer in an empty SchedulingApi is null, so nothing can be asked and the
    // result is 0.
    EXPECT_EQ(optOutOfPowerThrottling(SchedulingApi{}), 0u);  // a Windows without the function
}

TEST_F(Scheduling, MultimediaSchedulingIsRevertedWhenTheScopeEnds) {
    {
        const MultimediaThreadScope scope(fakeApi());
        EXPECT_TRUE(scope.active());
        // The set call happens in the constructor and the revert in the destructor.
        EXPECT_EQ(fake.taken(), std::vector<std::string>{"set Pro Audio index 1"});
    }
    EXPECT_EQ(fake.taken(), (std::vector<std::string>{"set Pro Audio index 1", "revert task"}));

    SetUp();
    fake.refuseMultimedia = true;
    {
        const MultimediaThreadScope scope(fakeApi());
        EXPECT_FALSE(scope.active());
    }
    EXPECT_EQ(fake.taken(), std::vector<std::string>{"set Pro Audio index 1"});  // nothing to revert

    SchedulingApi partial = fakeApi();
    partial.avRevertMmThreadCharacteristics = nullptr;  // never set what cannot be reverted
    SetUp();
    { const MultimediaThreadScope scope(std::move(partial)); }
    // Without a revert function the scope does not call set at all, so the log stays empty.
    EXPECT_TRUE(fake.taken().empty());
}

TEST_F(Scheduling, TheTickerAndTheReplayThreadAskOnTheirOwnThreadAndTickOrPlayEitherWay) {
    for (const bool refused : {false, true}) {
        SetUp();
        fake.refuseMultimedia = refused;
        {
            std::atomic<int> ticks{0};
            // The ticker receives fakeApi itself and builds its api on its own thread.
            PreciseTicker ticker(std::chrono::milliseconds(1), [&] { ++ticks; }, &fakeApi);
            // Leaving this block destroys the ticker, which is where its revert is expected.
            ASSERT_TRUE(test::pumpUntil([&] { return ticks.load() > 0; })) << refused;
        }
        SharedPlaybackSettings settings;
        settings.store(PlaybackSettings{1, false, false, 0, 0});
        RecordingInput input;
        {
            // The same fakeApi is given to the replay thread. Its one recorded event must still
            // reach the input as two calls whether the request was granted or refused.
            PlaybackWorker worker({RecordedEvent{0, 2, 256, 0, 0, 0, 65, 1, 0}}, settings, input, nullptr, 0, 0,
                                  &fakeApi);
            ASSERT_TRUE(worker.start());
            worker.join();
        }
        EXPECT_EQ(input.calls, (std::vector<std::string>{"key 65 1", "key 65 2"})) << refused;
        std::lock_guard lock(fake.mutex);
        // Two set calls: one from the ticker thread and one from the replay thread.
        ASSERT_EQ(fake.setThreads.size(), 2u) << refused;
        for (const DWORD thread : fake.setThreads) EXPECT_NE(thread, GetCurrentThreadId());
        // Reverted on the thread that asked, once each; nothing to revert after a refusal.
        EXPECT_EQ(fake.revertThreads, refused ? std::vector<DWORD>{} : fake.setThreads) << refused;
    }
}

}  // namespace
}  // namespace vorsk
