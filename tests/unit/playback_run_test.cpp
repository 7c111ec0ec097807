#include "playback/playback_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "shared/recording_input.h"
#include "playback/event_dispatch.h"

namespace vorsk {
namespace {

using Lines = std::vector<std::string>;

RecordedEvent ev(int source, int type, int waitMs = 0, int x = 0, int y = 0, int scroll = 0, int key = 0) {
    RecordedEvent e;
    e.source = source;
    e.eventType = type;
    e.x = x;
    e.y = y;
    e.scrollDistance = scroll;
    e.keyCode = key;
    e.waitMs = waitMs;
    return e;
}
RecordedEvent keyEv(int type, int key, int waitMs = 0) { return ev(2, type, waitMs, 0, 0, 0, key); }
RecordedEvent withData(RecordedEvent e, std::int32_t mouseData) {
    e.mouseData = mouseData;
    return e;
}

Lines dispatched(const std::vector<RecordedEvent>& events) {
    RecordingInput input;
    GuardedDispatcher d(input);
    for (const auto& e : events) EXPECT_TRUE(d.dispatch(e));
    return input.calls;
}

// A replay with a dispatcher of its own.
PlaybackEnd runPlayback(std::span<const RecordedEvent> events, InputSink& input, PlaybackHost& host) {
    GuardedDispatcher dispatcher(input);
    return runPlayback(events, dispatcher, host);
}

TEST(Dispatch, EveryPairOfSourceAndType) {
    struct Case { RecordedEvent event; Lines calls; };
    const Case cases[] = {
        {ev(1, 512, 0, 30, -40), {"move 30 -40"}},
        {ev(1, 513, 0, 5, 5), {"button 1 3"}},  // coordinates of a button event are not used
        {ev(1, 514), {"button 1 4"}},
        {ev(1, 516), {"button 2 3"}},
        {ev(1, 517), {"button 2 4"}},
        {ev(1, 519), {"button 3 3"}},
        {ev(1, 520), {"button 3 4"}},
        {ev(1, 522, 0, 0, 0, -120), {"wheel -120"}},
        {ev(1, 522, 0, 0, 0, 360), {"wheel 360"}},
        {keyEv(256, 65), {"key 65 1"}},
        {keyEv(257, 65), {"key 65 2"}},
        {keyEv(256, 0), {"key 0 1"}},
        // Keys struck with Alt held go out as plain keys; the system makes them system keys again.
        {keyEv(260, 18), {"key 18 1"}},
        {keyEv(261, 65), {"key 65 2"}},
        // The side button the high word of mouseData names; the horizontal wheel's signed distance.
        {withData(ev(1, 523, 0, 7, 7), 0x10000), {"button 4 3"}},
        {withData(ev(1, 524), 0x10000), {"button 4 4"}},
        {withData(ev(1, 523), 0x20000), {"button 5 3"}},
        {withData(ev(1, 524), 0x20000), {"button 5 4"}},
        {withData(ev(1, 526, 0, 0, 0, 120), 0x00780000), {"hwheel 120"}},
        {withData(ev(1, 526), static_cast<std::int32_t>(0xFF880000u)), {"hwheel -120"}},
        {withData(ev(1, 526), 0x1234), {"hwheel 0"}},
        // Not replayed: a side-button event naming no side button, codes under the wrong source.
        {ev(1, 523), {}}, {withData(ev(1, 524), 0x30000), {}}, {withData(ev(1, 523), 0x10001), {}},
        {ev(2, 512), {}}, {withData(ev(2, 523), 0x10000), {}}, {keyEv(522, 0), {}}, {ev(2, 513), {}}, {ev(1, 256, 0, 0, 0, 0, 65), {}},
        {ev(0, 512), {}}, {ev(3, 256), {}}, {ev(-1, 513), {}}, {ev(1, 0), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dispatched({c.event}), c.calls) << c.event.source << "/" << c.event.eventType;
}

Lines released(const std::vector<RecordedEvent>& events) {
    RecordingInput input;
    GuardedDispatcher d(input);
    for (const auto& e : events) d.dispatch(e);
    input.calls.clear();
    d.releaseHeld();
    const Lines releases = input.calls;
    d.releaseHeld();  // nothing is held any more
    EXPECT_EQ(input.calls, releases);
    return releases;
}

TEST(Dispatch, ReleasesWhatIsHeldLatestPressFirst) {
    struct Case { const char* what; std::vector<RecordedEvent> events; Lines releases; };
    const Case cases[] = {
        {"nothing pressed", {ev(1, 512, 0, 1, 1)}, {}},
        {"all released", {keyEv(256, 17), ev(1, 513), ev(1, 514), keyEv(257, 17)}, {}},
        {"key and button", {keyEv(256, 17), keyEv(256, 16), ev(1, 513)},
         {"button 1 4", "key 16 2", "key 17 2"}},
        {"auto-repeat keeps the first press", {keyEv(256, 17), keyEv(256, 65), keyEv(256, 17), keyEv(256, 65)},
         {"key 65 2", "key 17 2"}},
        {"released in between", {keyEv(256, 17), ev(1, 516), keyEv(257, 17), ev(1, 519)},
         {"button 3 4", "button 2 4"}},
        {"only the low 8 bits name a key", {keyEv(256, 0x141), keyEv(257, 0x41)}, {}},
        {"an up without a down", {keyEv(257, 65), ev(1, 514)}, {}},
        {"a system key and a side button are held like others",
         {keyEv(260, 18), withData(ev(1, 523), 0x20000), keyEv(260, 65)}, {"key 65 2", "button 5 4", "key 18 2"}},
        {"released as system keys", {keyEv(260, 18), keyEv(260, 65), keyEv(261, 65), keyEv(257, 18)}, {}},
        {"skipped kinds hold nothing", {ev(1, 523), keyEv(0, 0)}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(released(c.events), c.releases) << c.what;
}

// How far one event's pause moves the schedule, from a fresh start at 0.
TEST(Pace, OnePause) {
    struct Case { double speed; std::int32_t waitMs; std::int64_t extraMs; std::int64_t ticks; };
    const Case cases[] = {
        {1, 0, 0, 0}, {1, 0, 50, 0}, {2, 0, 50, 0},  // a wait of 0 gets no extra
        {1, 20, 0, 20 * kTicksPerMs}, {1, 20, 35, 55 * kTicksPerMs},
        // The recorded wait is scaled, the extra is not.
        {2, 20, 0, 10 * kTicksPerMs}, {2, 20, 40, 50 * kTicksPerMs}, {0.5, 20, 40, 80 * kTicksPerMs},
        {10, 7, 0, 7 * kTicksPerMs / 10}, {0.1, 7, 3, 73 * kTicksPerMs},
        {3, 1, 0, (kTicksPerMs + 1) / 3},  // rounded to the nearest tick
        // A pause that comes to nothing or less stays where it was.
        {1, -5, 0, 0}, {1, -50, 10, 0}, {1, -5, 10, 5 * kTicksPerMs}, {1, 5, -10, 0}, {2, 10, -5, 0},
        {2, -10, 10, 5 * kTicksPerMs},
        {1, 2147483647, 32767, 2147516414LL * kTicksPerMs},
        {1, -2147483647 - 1, 0, 0},
        // Speeds no check let through are held to the range; NaN is the recorded pace.
        {0, 10, 0, 100 * kTicksPerMs}, {-1, 10, 0, 100 * kTicksPerMs}, {1000, 10, 0, kTicksPerMs},
        {std::numeric_limits<double>::infinity(), 10, 0, kTicksPerMs},
        {std::numeric_limits<double>::quiet_NaN(), 10, 0, 10 * kTicksPerMs},
    };
    for (const auto& c : cases) {
        PaceSchedule pace(1000, c.speed);
        EXPECT_EQ(pace.advance(c.waitMs, c.extraMs) - 1000, c.ticks) << c.speed << "x " << c.waitMs << "+" << c.extraMs;
    }
}

TEST(Pace, EachPauseCountsFromWhenItsEventWasDue) {
    PaceSchedule pace(1000);
    EXPECT_EQ(pace.advance(5), 1000 + 5 * kTicksPerMs);
    EXPECT_EQ(pace.advance(0), 1000 + 5 * kTicksPerMs);
    EXPECT_EQ(pace.advance(-3), 1000 + 5 * kTicksPerMs);  // never pulls later events forward
    EXPECT_EQ(pace.advance(10), 1000 + 15 * kTicksPerMs);
    // A new speed counts from the moment the current event is due.
    pace.setSpeed(4);
    EXPECT_EQ(pace.advance(10), 1000 + 15 * kTicksPerMs + 10 * kTicksPerMs / 4);
    pace.setSpeed(4);
    EXPECT_EQ(pace.advance(2, 1), 1000 + 15 * kTicksPerMs + 12 * kTicksPerMs / 4 + kTicksPerMs);
}

// Single pauses of a third of a tick and less would each be rounded; the sum is not.
TEST(Pace, RoundingDoesNotAddUp) {
    for (const double speed : {3.0, 7.0, 0.3, 9.99}) {
        PaceSchedule pace(0, speed);
        for (int i = 1; i <= 10000; ++i) {
            const double ideal = i * 1.0 * kTicksPerMs / speed;
            const std::int64_t due = pace.advance(1);
            ASSERT_LE(std::abs(static_cast<double>(due) - ideal), 0.5) << speed << "x, event " << i;
        }
    }
}

// A host on a virtual clock: every wait reaches its moment at once, and the log shows when each
// event was sent and each wait asked for.
class FakeHost : public PlaybackHost {
public:
    PlaybackSettings current;
    std::int64_t clock = 0;
    std::int64_t lateBy = 0;                     // every wake-up this much after its moment
    int stopAfterWaits = -1;                     // a stop arrives during that wait
    std::vector<std::int64_t> dues;
    std::vector<std::pair<std::int32_t, std::int32_t>> randomCalls;
    std::int32_t nextExtra = 0;
    int settingsReads = 0;
    int idleWaits = 0;
    bool stopWhileIdle = true;

    PlaybackSettings settings() override {
        ++settingsReads;
        return current;
    }
    std::int32_t randomExtra(std::int32_t lo, std::int32_t hi) override {
        randomCalls.emplace_back(lo, hi);
        return nextExtra;
    }
    std::int64_t now() override { return clock; }
    std::function<void()> duringWait;  // runs in every wait, as another thread might meanwhile
    bool waitUntil(std::int64_t due) override {
        dues.push_back(due);
        if (duringWait) duringWait();
        if (stopAfterWaits >= 0 && static_cast<int>(dues.size()) > stopAfterWaits) return false;
        if (due > clock) clock = due;
        clock += lateBy;
        return true;
    }
    bool stopRequested() override { return false; }
    bool waitForSettingsChange() override {
        ++idleWaits;
        if (stopWhileIdle) return false;
        current.endless = false;
        return true;
    }
};


TEST(PlaybackRun, PassCountAndEndless) {
    const std::vector<RecordedEvent> events{keyEv(256, 65, 1), keyEv(257, 65, 1)};
    struct Case { std::int64_t count; std::size_t calls; };
    const Case cases[] = {{1, 2}, {2, 4}, {3, 6}, {0, 0}, {-1, 0}};
    for (const auto& c : cases) {
        FakeHost host;
        host.current.count = c.count;
        RecordingInput input;
        EXPECT_EQ(runPlayback(events, input, host), PlaybackEnd::finished);
        EXPECT_EQ(input.calls.size(), c.calls) << "count " << c.count;
    }
    FakeHost host;
    host.current.endless = true;
    host.current.count = 0;  // not read while endless
    host.stopAfterWaits = 10;
    RecordingInput input;
    EXPECT_EQ(runPlayback(events, input, host), PlaybackEnd::stopped);
    EXPECT_EQ(input.calls.size(), 10u);  // five passes, the stop during the wait before the eleventh event
}

TEST(PlaybackRun, CountIsReadBeforeEveryPass) {
    // The user lowers the count to 1 while the first pass runs: the replay ends after it.
    const std::vector<RecordedEvent> events{keyEv(256, 65, 1), keyEv(257, 65, 1)};
    struct Host : FakeHost {
        bool waitUntil(std::int64_t due) override {
            current.count = 1;
            return FakeHost::waitUntil(due);
        }
    } host;
    host.current.count = 5;
    RecordingInput input;
    runPlayback(events, input, host);
    EXPECT_EQ(input.calls, (Lines{"key 65 1", "key 65 2"}));
}

TEST(PlaybackRun, EachEventFollowsItsOwnWait) {
    // The wait of an event is the gap recorded before it: a press that came after a long pause is
    // sent after that pause and released after its own short one, not held for the long one.
    const std::vector<RecordedEvent> events{ev(1, 513, 2000), ev(1, 514, 80), keyEv(256, 65, 0), keyEv(257, 65, 30)};
    struct Host : FakeHost {
        RecordingInput* input = nullptr;
        std::vector<std::pair<std::size_t, std::int64_t>> sentBefore;  // calls made before each wait, its moment
        bool waitUntil(std::int64_t due) override {
            sentBefore.emplace_back(input->calls.size(), due);
            return FakeHost::waitUntil(due);
        }
    } host;
    RecordingInput input;
    host.input = &input;
    runPlayback(events, input, host);
    EXPECT_EQ(input.calls, (Lines{"button 1 3", "button 1 4", "key 65 1", "key 65 2"}));
    const std::vector<std::pair<std::size_t, std::int64_t>> expected{
        {0, 2000 * kTicksPerMs}, {1, 2080 * kTicksPerMs}, {3, 2110 * kTicksPerMs}};
    EXPECT_EQ(host.sentBefore, expected);
}

TEST(PlaybackRun, WaitsFollowTheSchedule) {
    const std::vector<RecordedEvent> events{keyEv(256, 65, 10), keyEv(257, 65, 0), keyEv(256, 66, -7),
                                            keyEv(257, 66, 5)};
    FakeHost host;
    host.clock = 100;
    host.lateBy = 3 * kTicksPerMs;  // every wake-up is 3 ms late
    host.current.count = 2;
    RecordingInput input;
    runPlayback(events, input, host);
    // No wait for a 0 or a negative wait; lateness is not carried into the next pause. The
    // schedule starts again once the first event has gone out (113 on this clock).
    const std::int64_t restart = 100 + 13 * kTicksPerMs;
    const std::vector<std::int64_t> expected{100 + 10 * kTicksPerMs, restart + 5 * kTicksPerMs,
                                             restart + 15 * kTicksPerMs, restart + 20 * kTicksPerMs};
    EXPECT_EQ(host.dues, expected);
    EXPECT_EQ(input.calls.size(), 8u);
}

TEST(PlaybackRun, RandomExtraOnlyForNonZeroWaits) {
    const std::vector<RecordedEvent> events{keyEv(256, 65, 0), keyEv(257, 65, 20), keyEv(256, 66, -30)};
    FakeHost host;
    host.current.randomExtra = true;
    host.current.lowerMs = 100;
    host.current.upperMs = 10;
    host.nextExtra = 40;
    RecordingInput input;
    runPlayback(events, input, host);
    const std::vector<std::pair<std::int32_t, std::int32_t>> calls{{100, 10}, {100, 10}};
    EXPECT_EQ(host.randomCalls, calls);
    // 20 + 40 before the second event; -30 + 40 = 10 before the third.
    EXPECT_EQ(host.dues, (std::vector<std::int64_t>{60 * kTicksPerMs, 70 * kTicksPerMs}));
}

// 100 000 events 7 ms apart: every one is due within a tick of the recorded time over the speed,
// the last one too. The schedule starts again once the first event is out, on this clock at the
// moment it was due.
TEST(PlaybackRun, LongRecordingsEndOnTimeAtEverySpeed) {
    constexpr int kEvents = 100000;
    constexpr std::int32_t kWaitMs = 7;
    const std::vector<RecordedEvent> events(kEvents, ev(1, 512, kWaitMs, 5, 5));
    for (const double speed : {0.1, 1.0, 10.0, 3.0, 0.7}) {
        FakeHost host;
        host.current.speed = speed;
        RecordingInput input;
        EXPECT_EQ(runPlayback(events, input, host), PlaybackEnd::finished);
        ASSERT_EQ(host.dues.size(), static_cast<std::size_t>(kEvents)) << speed;
        const auto ideal = [&](int waits) { return waits * static_cast<double>(kWaitMs * kTicksPerMs) / speed; };
        const std::int64_t restart = host.dues.front();
        EXPECT_LE(std::abs(static_cast<double>(restart) - ideal(1)), 1.0) << speed;
        double worst = 0;
        for (int i = 1; i < kEvents; ++i)
            worst = std::max(worst, std::abs(static_cast<double>(host.dues[i] - restart) - ideal(i)));
        EXPECT_LE(worst, 1.0) << speed << "x";
        EXPECT_LE(std::abs(static_cast<double>(host.dues.back() - restart) - ideal(kEvents - 1)), 1.0) << speed << "x";
        EXPECT_EQ(input.calls.size(), static_cast<std::size_t>(kEvents));
    }
}

TEST(PlaybackRun, TheRandomExtraIsNotScaled) {
    const std::vector<RecordedEvent> events{keyEv(256, 65, 0), keyEv(257, 65, 20), keyEv(256, 66, 20)};
    struct Case { double speed; std::int64_t firstMs, secondMs; };
    const Case cases[] = {{1, 60, 120}, {2, 50, 100}, {0.5, 80, 160}, {10, 42, 84}, {0.1, 240, 480}};
    for (const auto& c : cases) {
        FakeHost host;
        host.current.speed = c.speed;
        host.current.randomExtra = true;
        host.nextExtra = 40;
        RecordingInput input;
        runPlayback(events, input, host);
        EXPECT_EQ(host.dues, (std::vector<std::int64_t>{c.firstMs * kTicksPerMs, c.secondMs * kTicksPerMs})) << c.speed;
    }
}

// The speed is read before every event, as the other options are; a change counts from the moment
// the current event was due.
TEST(PlaybackRun, ASpeedChangeCountsFromTheCurrentEvent) {
    const std::vector<RecordedEvent> events{keyEv(256, 65, 100), keyEv(257, 65, 100), keyEv(256, 66, 100),
                                            keyEv(257, 66, 100)};
    FakeHost host;
    host.duringWait = [&] {
        if (host.dues.size() == 2) host.current.speed = 4;
    };
    RecordingInput input;
    runPlayback(events, input, host);
    const std::int64_t restart = 100 * kTicksPerMs;
    EXPECT_EQ(host.dues, (std::vector<std::int64_t>{restart, restart + 100 * kTicksPerMs,
                                                    restart + 125 * kTicksPerMs, restart + 150 * kTicksPerMs}));
}

TEST(PlaybackRun, StopReleasesWhatTheReplayHolds) {
    const std::vector<RecordedEvent> events{keyEv(256, 17, 5), ev(1, 513, 5), keyEv(256, 65, 5),
                                            keyEv(257, 65, 5), ev(1, 514, 5), keyEv(257, 17, 5)};
    FakeHost host;
    host.stopAfterWaits = 2;  // stop during the wait after Ctrl down and left down
    RecordingInput input;
    EXPECT_EQ(runPlayback(events, input, host), PlaybackEnd::stopped);
    EXPECT_EQ(input.calls, (Lines{"key 17 1", "button 1 3", "button 1 4", "key 17 2"}));

    // A recording that ends with keys still down is released when the replay ends by itself.
    FakeHost done;
    done.current.count = 2;
    RecordingInput input2;
    runPlayback(std::vector<RecordedEvent>{keyEv(256, 16, 1), keyEv(256, 65, 1)}, input2, done);
    EXPECT_EQ(input2.calls, (Lines{"key 16 1", "key 65 1", "key 16 1", "key 65 1", "key 65 2", "key 16 2"}));
}

// The thread that asks for the stop releases what the replay holds itself, at once; the replay's
// thread then sends nothing more, whether or not it has seen the stop yet.
TEST(PlaybackRun, AStopFromAnotherThreadReleasesThereAndEndsTheReplay) {
    const std::vector<RecordedEvent> events{keyEv(256, 17, 5), ev(1, 513, 5), keyEv(256, 65, 5), keyEv(257, 17, 5)};
    RecordingInput input;
    GuardedDispatcher dispatcher(input);
    FakeHost host;
    Lines atStop;
    host.duringWait = [&] {
        if (host.dues.size() != 3) return;  // before the third event
        dispatcher.stop();
        atStop = input.calls;
        EXPECT_TRUE(dispatcher.stopped());
    };
    EXPECT_EQ(runPlayback(events, dispatcher, host), PlaybackEnd::stopped);
    EXPECT_EQ(atStop, (Lines{"key 17 1", "button 1 3", "button 1 4", "key 17 2"}));
    EXPECT_EQ(input.calls, atStop);
    EXPECT_FALSE(dispatcher.dispatch(keyEv(256, 66)));
    EXPECT_EQ(input.calls, atStop);
}

// A stop that comes while a press is going out releases it at once with the rest; the replay's
// thread, back from that press, releases it again only if the system has the key down (the stop's
// release overtook the press), and a mouse button always.
TEST(PlaybackRun, AStopDuringASendReleasesAtOnceAndAgainOnlyWhenOvertaken) {
    struct StopDuringSend final : InputSink {
        RecordingInput log;
        GuardedDispatcher* dispatcher = nullptr;
        bool stopOnNextPress = false;
        bool overtaken = false;  // what the system says of the key afterwards
        void stopIfDue() {
            if (!std::exchange(stopOnNextPress, false)) return;
            dispatcher->stop();  // the other thread, meanwhile
        }
        void moveCursor(int x, int y) override { log.moveCursor(x, y); }
        void mouseButton(int b, int a) override {
            if (a == kButtonDown) stopIfDue();
            log.mouseButton(b, a);
        }
        void turnWheel(int d) override { log.turnWheel(d); }
        void turnHorizontalWheel(int d) override { log.turnHorizontalWheel(d); }
        void strikeKey(int vk, int action) override {
            if (action == kKeyDown) stopIfDue();
            log.strikeKey(vk, action);
        }
        int strikeKeyCombination(std::span<const int> keys) override { return log.strikeKeyCombination(keys); }
        bool keyIsDown(int) override { return overtaken; }
    };
    const struct {
        const char* what;
        std::vector<RecordedEvent> events;
        bool overtaken;
        Lines calls;
    } cases[] = {
        {"a key press, the release in order", {keyEv(256, 17, 5), keyEv(256, 65, 5), keyEv(257, 65, 5)}, false,
         {"key 65 2", "key 17 2", "key 65 1"}},
        {"a key press overtaken by its release", {keyEv(256, 17, 5), keyEv(256, 65, 5), keyEv(257, 65, 5)}, true,
         {"key 65 2", "key 17 2", "key 65 1", "key 65 2"}},
        {"a button press: released again always", {keyEv(256, 17, 5), ev(1, 513, 5), ev(1, 514, 5)}, false,
         {"button 1 4", "key 17 2", "button 1 3", "button 1 4"}},
    };
    for (const auto& c : cases) {
        StopDuringSend input;
        GuardedDispatcher dispatcher(input);
        input.dispatcher = &dispatcher;
        input.overtaken = c.overtaken;
        FakeHost host;
        host.duringWait = [&] { input.stopOnNextPress = host.dues.size() == 2; };  // the second press
        EXPECT_EQ(runPlayback(c.events, dispatcher, host), PlaybackEnd::stopped) << c.what;
        Lines calls = input.log.calls;
        ASSERT_FALSE(calls.empty()) << c.what;
        calls.erase(calls.begin());  // the first press
        EXPECT_EQ(calls, c.calls) << c.what;
    }
}

TEST(PlaybackRun, EmptyRecording) {
    RecordingInput input;
    FakeHost counted;
    counted.current.count = 1000000000000LL;
    EXPECT_EQ(runPlayback({}, input, counted), PlaybackEnd::finished);  // no pass-by-pass spin
    EXPECT_LE(counted.settingsReads, 2);

    FakeHost endless;
    endless.current.endless = true;
    EXPECT_EQ(runPlayback({}, input, endless), PlaybackEnd::stopped);  // idles until stopped
    EXPECT_EQ(endless.idleWaits, 1);

    FakeHost unchecked;
    unchecked.current.endless = true;
    unchecked.stopWhileIdle = false;  // the user unchecks endless meanwhile
    EXPECT_EQ(runPlayback({}, input, unchecked), PlaybackEnd::finished);
    EXPECT_TRUE(input.calls.empty());
}

}  // namespace
}  // namespace vorsk
