// A recording replayed by the player through the system's input and captured again by the
// recorder's own hooks comes back as the same events in the same order. Moves are left out:
// under Wine a cursor placed with SetCursorPos reaches no hook.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/system_input_win.h"
#include "playback/playback_worker_win.h"
#include "recorder/event_capture.h"
#include "recorder/input_hooks_win.h"

namespace vorsk {
namespace {

RecordedEvent keyEvent(int type, int key) { return RecordedEvent{0, 2, type, 0, 0, 0, key, 1, 0}; }
RecordedEvent mouseEvent(int type, int x = 0, int y = 0, int scroll = 0) {
    return RecordedEvent{0, 1, type, x, y, scroll, 0, 1, 0};
}

// What a replay carries of each event, moves left out.
std::vector<std::string> withoutMoves(const EventList& events) {
    std::vector<std::string> out;
    for (const RecordedEvent& e : events) {
        if (e.source == 1 && e.eventType == 512) continue;
        out.push_back(std::to_string(e.source) + " " + std::to_string(e.eventType) + " key " +
                      std::to_string(e.keyCode) + " scroll " + std::to_string(e.scrollDistance));
    }
    return out;
}

TEST(RoundTrip, ReplayedInputIsRecordedBackAsTheSameEvents) {
    const EventList played{
        mouseEvent(512, 5, 5),
        keyEvent(256, VK_LSHIFT), keyEvent(256, VK_F13), keyEvent(257, VK_F13), keyEvent(257, VK_LSHIFT),
        mouseEvent(513), mouseEvent(514), mouseEvent(516), mouseEvent(517), mouseEvent(519), mouseEvent(520),
        mouseEvent(512, 7, 9), mouseEvent(522, 0, 0, 120), mouseEvent(522, 0, 0, -120),
        keyEvent(256, VK_LCONTROL), keyEvent(256, VK_F14), keyEvent(257, VK_F14), keyEvent(257, VK_LCONTROL),
    };
    EventList captured;
    EventCapture capture(captured, kTicksPerSecond, tickCount(PerformanceClock::now()));
    {
        // The hooks run on this thread while the worker's join handles its messages.
        InputHooks hooks(capture);
        ASSERT_TRUE(hooks.mouseInstalled());
        ASSERT_TRUE(hooks.keyboardInstalled());
        SharedPlaybackSettings settings;
        settings.store(PlaybackSettings{1, false, false, 0, 0});
        SystemInput input;
        PlaybackWorker worker(played, settings, input, nullptr, 0, 0);
        ASSERT_TRUE(worker.start());
        worker.join();
        EXPECT_EQ(worker.end(), PlaybackEnd::finished);
    }
    EXPECT_EQ(withoutMoves(captured), withoutMoves(played));
}

}  // namespace
}  // namespace vorsk
