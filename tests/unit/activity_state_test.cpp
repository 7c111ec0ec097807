// The three activities' states: what a press does in each phase, the guards that make a press
// during a dialog, notice or stop do nothing, and the caption each phase shows.
#include <gtest/gtest.h>

#include <string>

#include "autoclick/auto_click_state.h"
#include "playback/player_state.h"
#include "recorder/recorder_state.h"

namespace vorsk {
namespace {

TEST(AutoClickState, EachPressTogglesAndOnlyAnIntervalOfOneMsOrMoreTicks) {
    struct Case { int intervalMs; int tickMs; };
    const Case cases[] = {{10, 10}, {1, 1}, {1500, 1500}, {2147483647, 2147483647}, {0, 0}, {-5, 0}};
    for (const Case& c : cases) {
        AutoClickState s;
        EXPECT_FALSE(s.running());
        EXPECT_STREQ(s.caption(), "开始连点（F8键）");
        s.toggle(c.intervalMs);
        // Running, with or without a ticker: the stop caption shows either way.
        EXPECT_TRUE(s.running()) << c.intervalMs;
        EXPECT_EQ(s.tickIntervalMs(), c.tickMs) << c.intervalMs;
        EXPECT_STREQ(s.caption(), "停止连点（F8键）");
        s.toggle(25);  // the interval counts only when starting
        EXPECT_FALSE(s.running()) << c.intervalMs;
        EXPECT_EQ(s.tickIntervalMs(), 0) << c.intervalMs;
        EXPECT_STREQ(s.caption(), "开始连点（F8键）");
    }
}

// Reaches a recorder phase the way the recorder does.
RecorderState recorderIn(RecorderPhase phase) {
    RecorderState s;
    if (phase == RecorderPhase::idle) return s;
    s.press();
    if (phase == RecorderPhase::starting) return s;
    s.startEnded(true);
    if (phase == RecorderPhase::recording) return s;
    s.press();
    return s;
}

TEST(RecorderState, TransitionsAndCaptions) {
    using P = RecorderPhase;
    enum class Event { press, startSucceeded, startFailed, namingEnded, abandon };
    struct Case { P from; Event event; RecorderPress press; P to; };
    const Case cases[] = {
        {P::idle, Event::press, RecorderPress::start, P::starting},
        {P::starting, Event::press, RecorderPress::ignore, P::starting},  // F8 during the failure notice
        {P::starting, Event::startSucceeded, RecorderPress::ignore, P::recording},
        {P::starting, Event::startFailed, RecorderPress::ignore, P::idle},
        {P::recording, Event::press, RecorderPress::stop, P::naming},
        {P::naming, Event::press, RecorderPress::ignore, P::naming},  // F8 during the name dialog
        {P::naming, Event::namingEnded, RecorderPress::ignore, P::idle},
        {P::recording, Event::abandon, RecorderPress::ignore, P::idle},
        // Ends that do not belong to the phase change nothing.
        {P::idle, Event::startSucceeded, RecorderPress::ignore, P::idle},
        {P::recording, Event::namingEnded, RecorderPress::ignore, P::recording},
        {P::naming, Event::startFailed, RecorderPress::ignore, P::naming},
    };
    for (const Case& c : cases) {
        RecorderState s = recorderIn(c.from);
        ASSERT_EQ(s.phase(), c.from);
        RecorderPress press = RecorderPress::ignore;
        switch (c.event) {
            case Event::press: press = s.press(); break;
            case Event::startSucceeded: s.startEnded(true); break;
            case Event::startFailed: s.startEnded(false); break;
            case Event::namingEnded: s.namingEnded(); break;
            case Event::abandon: s.abandon(); break;
        }
        const std::string at = "from " + std::to_string(static_cast<int>(c.from)) + ", event " +
                               std::to_string(static_cast<int>(c.event));
        EXPECT_EQ(press, c.press) << at;
        EXPECT_EQ(s.phase(), c.to) << at;
        EXPECT_EQ(s.recording(), c.to == P::recording) << at;
        EXPECT_EQ(s.naming(), c.to == P::naming) << at;
        // Only while the hooks capture does the button offer to stop.
        EXPECT_STREQ(s.caption(), c.to == P::recording ? "停止录制（F8键）" : "开始录制（F8键）") << at;
    }
}

PlayerState playerIn(PlayerPhase phase) {
    PlayerState s;
    if (phase == PlayerPhase::idle) return s;
    s.press();
    if (phase == PlayerPhase::starting) return s;
    s.started();
    if (phase == PlayerPhase::playing) return s;
    s.press();
    return s;
}

TEST(PlayerState, TransitionsAndCaptions) {
    using P = PlayerPhase;
    enum class Event { press, started, startFailed, stopped, endedCurrent, endedEarlier, abandon };
    struct Case { P from; Event event; PlayerPress press; bool ended; P to; };
    const Case cases[] = {
        {P::idle, Event::press, PlayerPress::start, false, P::starting},
        {P::starting, Event::press, PlayerPress::ignore, false, P::starting},  // F4 during the notice
        {P::starting, Event::started, PlayerPress::ignore, false, P::playing},
        {P::starting, Event::startFailed, PlayerPress::ignore, false, P::idle},
        {P::playing, Event::press, PlayerPress::stop, false, P::stopping},
        {P::stopping, Event::press, PlayerPress::ignore, false, P::stopping},  // F4 while the stop waits
        {P::stopping, Event::stopped, PlayerPress::ignore, false, P::idle},
        {P::playing, Event::endedCurrent, PlayerPress::ignore, true, P::idle},
        {P::playing, Event::endedEarlier, PlayerPress::ignore, false, P::playing},  // a late report
        {P::stopping, Event::endedCurrent, PlayerPress::ignore, false, P::stopping},  // the stop handles it
        {P::starting, Event::endedEarlier, PlayerPress::ignore, false, P::starting},
        {P::playing, Event::abandon, PlayerPress::ignore, false, P::idle},
        {P::idle, Event::stopped, PlayerPress::ignore, false, P::idle},
        {P::playing, Event::startFailed, PlayerPress::ignore, false, P::playing},
    };
    for (const Case& c : cases) {
        PlayerState s = playerIn(c.from);
        ASSERT_EQ(s.phase(), c.from);
        PlayerPress press = PlayerPress::ignore;
        bool ended = false;
        switch (c.event) {
            case Event::press: press = s.press(); break;
            case Event::started: s.started(); break;
            case Event::startFailed: s.startFailed(); break;
            case Event::stopped: s.stopped(); break;
            case Event::endedCurrent: ended = s.ended(s.generation()); break;
            case Event::endedEarlier: ended = s.ended(s.generation() - 1); break;
            case Event::abandon: s.abandon(); break;
        }
        const std::string at = "from " + std::to_string(static_cast<int>(c.from)) + ", event " +
                               std::to_string(static_cast<int>(c.event));
        EXPECT_EQ(press, c.press) << at;
        EXPECT_EQ(ended, c.ended) << at;
        EXPECT_EQ(s.phase(), c.to) << at;
        // A replay thread exists, and the button offers to stop, until the stop is done.
        const bool busy = c.to == P::playing || c.to == P::stopping;
        EXPECT_EQ(s.playing(), busy) << at;
        EXPECT_STREQ(s.caption(), busy ? "停止回放（F4键）" : "开始回放（F4键）") << at;
    }
}

TEST(PlayerState, EachStartHasItsOwnGeneration) {
    PlayerState s;
    s.press();
    s.started();
    const auto first = s.generation();
    ASSERT_TRUE(s.ended(first));
    s.press();
    s.startFailed();  // a start that played nothing still counts
    s.press();
    s.started();
    EXPECT_NE(s.generation(), first);
    EXPECT_FALSE(s.ended(first));  // the first replay's report, arriving late
    EXPECT_TRUE(s.ended(s.generation()));
}

}  // namespace
}  // namespace vorsk
