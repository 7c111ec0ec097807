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
#include "input/input_hook_thread_win.h"

namespace vorsk {
namespace {

RecordedEvent keyEvent(int type, int key) { return RecordedEvent{0, 2, type, 0, 0, 0, key, 1, 0}; }
RecordedEvent mouseEvent(int type, int x = 0, int y = 0, int scroll = 0, int mouseData = 0) {
    return RecordedEvent{0, 1, type, x, y, scroll, 0, 1, mouseData};
}

// What a replay carries of each event, moves left out.
std::vector<std::string> withoutMoves(const EventList& events) {
    std::vector<std::string> out;
    for (const RecordedEvent& e : events) {
        if (e.source == 1 && e.eventType == 512) continue;
        std::string line = std::to_string(e.source) + " " + std::to_string(e.eventType) + " key " +
                           std::to_string(e.keyCode) + " scroll " + std::to_string(e.scrollDistance);
        // Which side button, and the horizontal wheel's distance, live in mouseData.
        if (e.source == 1 && (e.eventType == 523 || e.eventType == 524 || e.eventType == 526))
            line += " data " + std::to_string(e.mouseData);
        out.push_back(line);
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
        // Alt and a key struck with it are system keys; Alt's release after another key is not.
        keyEvent(260, VK_LMENU), keyEvent(260, VK_F15), keyEvent(261, VK_F15), keyEvent(257, VK_LMENU),
        mouseEvent(523, 0, 0, 0, 0x10000), mouseEvent(524, 0, 0, 0, 0x10000),
        mouseEvent(523, 0, 0, 0, 0x20000), mouseEvent(524, 0, 0, 0, 0x20000),
        mouseEvent(526, 0, 0, 0, 120 << 16), mouseEvent(526, 0, 0, 0, -(120 << 16)),
    };
    EventList captured;
    EventCapture capture(captured, kTicksPerSecond, tickCount(PerformanceClock::now()));
    {
        InputHookThread hooks;
        ASSERT_TRUE(hooks.attach(HookSlot::capture, capture, HookKinds{true, true}));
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
