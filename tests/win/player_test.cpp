// The replay thread with a fake input sink, and the player on the real main window with the
// system's input seen by low-level hooks.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/run_paths.h"
#include "common/wide.h"
#include "shared/recording_input.h"
#include "playback/playback_worker_win.h"
#include "playback/player_win.h"
#include "shared/status_assertions.h"
#include "recordings/storage_setup.h"
#include "shell/main_window_win.h"
#include "toolkit/window_text.h"
#include "support/hotkey_probe.h"
#include "support/input_hook_recorder.h"
#include "support/message_pump.h"
#include "support/temp_run_dir.h"
#include "support/test_window.h"
#include "support/user_input.h"

namespace vorsk {
namespace {

using Lines = std::vector<std::string>;

RecordedEvent keyEvent(int type, int key, int waitMs) {
    RecordedEvent e;
    e.source = 2;
    e.eventType = type;
    e.keyCode = key;
    e.waitMs = waitMs;
    return e;
}

// RecordingInput that the test thread may read while the worker writes.
class SharedInput final : public InputSink {
public:
    void moveCursor(int x, int y) override { with([&] { inner_.moveCursor(x, y); }); }
    void mouseButton(int b, int a) override { with([&] { inner_.mouseButton(b, a); }); }
    void turnWheel(int d) override { with([&] { inner_.turnWheel(d); }); }
    void turnHorizontalWheel(int d) override { with([&] { inner_.turnHorizontalWheel(d); }); }
    void strikeKey(int k, int a) override { with([&] { inner_.strikeKey(k, a); }); }
    int strikeKeyCombination(std::span<const int> keys) override {
        int n = 0;
        with([&] { n = inner_.strikeKeyCombination(keys); });
        return n;
    }
    Lines calls() {
        std::lock_guard lock(mutex_);
        return inner_.calls;
    }

private:
    template <class F> void with(F f) {
        std::lock_guard lock(mutex_);
        f();
    }
    std::mutex mutex_;
    RecordingInput inner_;
};

constexpr UINT kEnded = WM_APP + 5;

TEST(PlaybackWorker, PlaysEveryPassAndReportsItsEnd) {
    SharedPlaybackSettings settings;
    settings.store(PlaybackSettings{2, false, true, 1, 2});
    SharedInput input;
    test::TestWindow owner;
    {
        PlaybackWorker worker({keyEvent(256, 65, 1), keyEvent(257, 65, 0), keyEvent(260, 66, 1)}, settings, input,
                              owner.hwnd(), kEnded, 77);
        ASSERT_TRUE(worker.start());
        ASSERT_TRUE(test::pumpUntil([&] { return !owner.received(kEnded).empty(); }));
        worker.join();
        EXPECT_EQ(worker.end(), PlaybackEnd::finished);
    }
    EXPECT_EQ(owner.received(kEnded), std::vector<WPARAM>{77});
    // The system key goes out as a plain key: the system makes it a system key again.
    EXPECT_EQ(input.calls(), (Lines{"key 65 1", "key 65 2", "key 66 1", "key 65 1", "key 65 2", "key 66 1", "key 66 2"}));
}

TEST(PlaybackWorker, StopEndsALongWaitAndReleasesHeldInput) {
    SharedPlaybackSettings settings;
    settings.store(PlaybackSettings{1, false, false, 0, 0});
    SharedInput input;
    // Ctrl, the left button and A go down, then a ten-minute pause before A comes up.
    RecordedEvent left;
    left.source = 1;
    left.eventType = 513;
    PlaybackWorker worker({keyEvent(256, 17, 0), left, keyEvent(256, 65, 0), keyEvent(257, 65, 600000)}, settings,
                          input, nullptr, 0, 0);
    ASSERT_TRUE(worker.start());
    ASSERT_TRUE(test::pumpUntil([&] { return input.calls().size() == 3; }));
    worker.requestStop();
    worker.join();
    EXPECT_FALSE(worker.running());
    EXPECT_EQ(worker.end(), PlaybackEnd::stopped);
    EXPECT_EQ(input.calls(), (Lines{"key 17 1", "button 1 3", "key 65 1", "key 65 2", "button 1 4", "key 17 2"}));
}

TEST(PlaybackWorker, EndlessReplayOfNothingIdlesUntilTheOptionChanges) {
    SharedPlaybackSettings settings;
    settings.store(PlaybackSettings{1, true, false, 0, 0});
    SharedInput input;
    test::TestWindow owner;
    PlaybackWorker worker({}, settings, input, owner.hwnd(), kEnded, 1);
    ASSERT_TRUE(worker.start());
    EXPECT_TRUE(worker.running());
    settings.store(PlaybackSettings{1, false, false, 0, 0});
    worker.settingsChanged();
    ASSERT_TRUE(test::pumpUntil([&] { return !owner.received(kEnded).empty(); }));
    worker.join();
    EXPECT_EQ(worker.end(), PlaybackEnd::finished);
    EXPECT_TRUE(input.calls().empty());
}

// The main window with one row in its list naming config\<name>.EDB.
class PlayerOnMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        values.runDirectory = test::makeTempRunDir(L"player");
        prepareStorage(values.runDirectory);  // as the start-up does
        ASSERT_TRUE(window.create(SW_SHOWNOACTIVATE));
        window.enterRecordReplayMode();
        ASSERT_TRUE(hooks.installed());
        ASSERT_TRUE(hooks.collect().ok);
    }
    void TearDown() override {
        if (IsWindow(window.hwnd())) DestroyWindow(window.hwnd());
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
        test::removeRunDir(values.runDirectory);
    }
    const MainControls& c() const { return window.controls(); }
    // The list shows what the index holds: the row goes into the index, then the list is refreshed.
    void listRow(const std::string& name) {
        const std::string index = indexPath(values.runDirectory);
        ASSERT_OK(createEmptyIndex(index));
        ASSERT_OK(addIndexRow(index, {1, name, "1秒", ""}));
        window.refreshRecordingList();
        LVITEMW item{};
        item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(c().超级列表框_鼠标录制_录制列表, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
    }
    void saveAs(const std::string& name, const std::vector<RecordedEvent>& events) {
        ASSERT_OK(saveRecording(values.runDirectory + "\\config\\" + name + ".EDB", events));
    }
    std::string caption() { return windowText(c().按钮_鼠标录制_回放开关); }
    void press(HWND control) {
        SendMessageW(control, BM_CLICK, 0, 0);
        test::pumpMessages();
    }
    // Key messages the hooks saw, as "down 124" / "up 124". While a replay runs, its events may
    // come between the marker's down and up: `whilePlaying` then leaves out the marker's down.
    Lines keysSeen(bool whilePlaying = false) {
        const auto batch = hooks.collect();
        if (!whilePlaying) {
            EXPECT_TRUE(batch.ok);
        }
        Lines out;
        for (const auto& e : batch.events) {
            if (whilePlaying && e.vkCode == VK_F24) continue;
            if (e.message == WM_KEYDOWN) out.push_back("down " + std::to_string(e.vkCode));
            if (e.message == WM_KEYUP) out.push_back("up " + std::to_string(e.vkCode));
        }
        return out;
    }

    ProgramValues values;
    MainWindow window{values};
    test::InputHookRecorder hooks;
};

TEST_F(PlayerOnMainWindow, PlaysTheSelectedRecordingAsOftenAsTheCountSays) {
    saveAs("两次", {keyEvent(256, VK_F13, 1), keyEvent(257, VK_F13, 2), keyEvent(256, VK_F14, 0),
                   keyEvent(257, VK_F14, 1)});
    listRow("两次");
    setWindowText(c().编辑框_鼠标录制_回放次数, "2");
    press(c().按钮_鼠标录制_回放开关);
    ASSERT_TRUE(test::pumpUntil([&] { return caption() == kPlaybackIdleCaption; }));
    EXPECT_EQ(keysSeen(), (Lines{"down 124", "up 124", "down 125", "up 125", "down 124", "up 124", "down 125",
                                 "up 125"}));
}

TEST_F(PlayerOnMainWindow, StopInTheMiddleReleasesTheHeldKeyAndAFurtherPressStartsAgain) {
    saveAs("长", {keyEvent(256, VK_F15, 0), keyEvent(257, VK_F15, 600000)});
    listRow("长");
    window.togglePlayback();
    EXPECT_EQ(caption(), kPlaybackBusyCaption);
    Lines seen;
    ASSERT_TRUE(test::pumpUntil([&] {
        for (auto& k : keysSeen(true)) seen.push_back(k);
        return !seen.empty();
    }));
    EXPECT_EQ(seen, Lines{"down 126"});
    window.togglePlayback();
    EXPECT_EQ(caption(), kPlaybackIdleCaption);
    EXPECT_EQ(keysSeen(), Lines{"up 126"});
    window.togglePlayback();
    EXPECT_EQ(caption(), kPlaybackBusyCaption);
    seen.clear();
    ASSERT_TRUE(test::pumpUntil([&] {
        for (auto& k : keysSeen(true)) seen.push_back(k);
        return !seen.empty();
    }));
    window.stopActivities();  // the exit clean-up
    EXPECT_EQ(keysSeen(), Lines{"up 126"});
}

// While a replay runs its keys are watched in the input hook instead of registered: the replay's
// own Ctrl+F4 and F8 reach the windows and stop or start nothing; the user's F4 stops the replay
// with Ctrl held (by the replay itself), and reaches no window.
TEST_F(PlayerOnMainWindow, TheReplaysOwnKeysGoThroughAndTheUsersF4StopsItWhateverIsHeld) {
    // Ctrl goes down, Ctrl+F4 and F8 are replayed, and Ctrl stays down for ten minutes.
    saveAs("按住", {keyEvent(256, VK_CONTROL, 0), keyEvent(256, VK_F4, 0), keyEvent(257, VK_F4, 0),
                   keyEvent(256, VK_F8, 0), keyEvent(257, VK_F8, 0), keyEvent(257, VK_CONTROL, 600000)});
    listRow("按住");
    EXPECT_TRUE(test::keyIsHeld(VK_F4));
    window.togglePlayback();
    ASSERT_EQ(caption(), kPlaybackBusyCaption);
    // Registered hotkeys would fire for the replay's own keys: none is held meanwhile.
    EXPECT_FALSE(test::keyIsHeld(VK_F4));
    EXPECT_FALSE(test::keyIsHeld(VK_F8));
    EXPECT_EQ(test::heldModifierCombinations(VK_F4), 0);
    Lines seen;
    ASSERT_TRUE(test::pumpUntil([&] {
        for (auto& k : keysSeen(true)) seen.push_back(k);
        return seen.size() >= 5;
    }));
    EXPECT_EQ(seen, (Lines{"down 17", "down 115", "up 115", "down 119", "up 119"}));
    test::pumpMessages();
    EXPECT_EQ(caption(), kPlaybackBusyCaption);
    EXPECT_FALSE(window.recorder().isRecording());

    // The user's F4, with the replay's Ctrl down.
    INPUT f4[2] = {test::keyInput(VK_F4, false), test::keyInput(VK_F4, true)};
    SendInput(2, f4, sizeof(INPUT));
    ASSERT_TRUE(test::pumpUntil([&] { return caption() == kPlaybackIdleCaption; }));
    // Its press went to no window; the stop released Ctrl.
    EXPECT_EQ(keysSeen(), (Lines{"up 115", "up 17"}));
    // Once the key is up, the plain F4 is a hotkey again.
    ASSERT_TRUE(test::pumpUntil([&] { return test::keyIsHeld(VK_F4); }));
    EXPECT_TRUE(test::keyIsHeld(VK_F8));
    EXPECT_EQ(test::heldModifierCombinations(VK_F4), 0);

    // A replay that ends by itself gives them back too.
    saveAs("短", {keyEvent(256, VK_F13, 0), keyEvent(257, VK_F13, 1)});
    listRow("短");
    window.togglePlayback();
    ASSERT_TRUE(test::pumpUntil([&] { return caption() == kPlaybackIdleCaption; }));
    EXPECT_TRUE(test::keyIsHeld(VK_F4));
}

TEST_F(PlayerOnMainWindow, ARecordingThatCannotBeOpenedPlaysNothing) {
    struct Case { const char* name; const char* fileContents; };
    const Case cases[] = {{"不存在", nullptr}, {"..\\luzhi", nullptr}, {"坏的", "not a record file"}};
    for (const auto& k : cases) {
        if (k.fileContents) {
            const std::wstring path = widen(values.runDirectory + "\\config\\" + k.name + ".EDB");
            const HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            DWORD written = 0;
            WriteFile(f, k.fileContents, static_cast<DWORD>(strlen(k.fileContents)), &written, nullptr);
            CloseHandle(f);
        }
        listRow(k.name);
        window.togglePlayback();
        EXPECT_EQ(caption(), kPlaybackIdleCaption) << k.name;
    }
    EXPECT_EQ(keysSeen(), Lines{});
}

TEST_F(PlayerOnMainWindow, EndlessBoxDisablesTheCountAndPlaysUntilStopped) {
    const HWND count = c().编辑框_鼠标录制_回放次数;
    press(c().选择框_鼠标录制_无限循环);
    EXPECT_FALSE(IsWindowEnabled(count));
    press(c().选择框_鼠标录制_无限循环);
    EXPECT_TRUE(IsWindowEnabled(count));
    press(c().选择框_鼠标录制_无限循环);

    saveAs("循环", {keyEvent(256, VK_F16, 20), keyEvent(257, VK_F16, 20)});
    listRow("循环");
    window.togglePlayback();
    // Far more passes than a count of 1 would give.
    int downs = 0;
    ASSERT_TRUE(test::pumpUntil([&] {
        for (const auto& k : keysSeen(true)) downs += k == "down 127";
        return downs >= 5;
    }));
    EXPECT_EQ(caption(), kPlaybackBusyCaption);
    press(c().按钮_鼠标录制_回放开关);
    EXPECT_EQ(caption(), kPlaybackIdleCaption);
    const Lines tail = keysSeen(true);
    if (!tail.empty()) {
        EXPECT_EQ(tail.back(), "up 127");  // nothing left down
    }
}

// Sends like the fake, and runs `duringRelease` (once) when a key-up is sent: a stop sends its
// releases while it is under way, so that is a moment inside the stop.
class ReleaseWatchingInput final : public InputSink {
public:
    std::function<void()> duringRelease;
    SharedInput sent;
    void moveCursor(int x, int y) override { sent.moveCursor(x, y); }
    void mouseButton(int b, int a) override { sent.mouseButton(b, a); }
    void turnWheel(int d) override { sent.turnWheel(d); }
    void turnHorizontalWheel(int d) override { sent.turnHorizontalWheel(d); }
    void strikeKey(int k, int a) override {
        if (a == kKeyUp && duringRelease) std::exchange(duringRelease, nullptr)();
        sent.strikeKey(k, a);
    }
    int strikeKeyCombination(std::span<const int> keys) override { return sent.strikeKeyCombination(keys); }
};

TEST_F(PlayerOnMainWindow, APressDuringAStopDoesNothing) {
    saveAs("停止中", {keyEvent(256, VK_F17, 0), keyEvent(257, VK_F17, 600000)});
    listRow("停止中");
    ReleaseWatchingInput input;
    Player player(window.playerView(), values, &input);
    player.togglePlayback();
    ASSERT_TRUE(player.playing());
    ASSERT_TRUE(test::pumpUntil([&] { return input.sent.calls().size() == 1; }));
    bool ran = false, stillPlaying = false;
    std::string captionDuring;
    input.duringRelease = [&] {
        // F4 or a click while the stop is under way: neither a second stop nor a new start.
        player.togglePlayback();
        ran = true;
        stillPlaying = player.playing();
        captionDuring = caption();
    };
    player.togglePlayback();  // the stop
    EXPECT_TRUE(ran);
    EXPECT_TRUE(stillPlaying);
    EXPECT_EQ(captionDuring, kPlaybackBusyCaption);
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(caption(), kPlaybackIdleCaption);
    EXPECT_EQ(input.sent.calls(), (Lines{"key 128 1", "key 128 2"}));
}

TEST_F(PlayerOnMainWindow, LoweringTheCountWhilePlayingEndsAfterTheCurrentPass) {
    saveAs("改次数", {keyEvent(256, VK_F18, 150), keyEvent(257, VK_F18, 150)});
    listRow("改次数");
    setWindowText(c().编辑框_鼠标录制_回放次数, "5");
    window.togglePlayback();
    Lines seen;
    ASSERT_TRUE(test::pumpUntil([&] {
        for (auto& k : keysSeen(true)) seen.push_back(k);
        return !seen.empty();
    }));
    setWindowText(c().编辑框_鼠标录制_回放次数, "1");  // the box's change notification reaches the player
    ASSERT_TRUE(test::pumpUntil([&] { return caption() == kPlaybackIdleCaption; }));
    for (auto& k : keysSeen()) seen.push_back(k);
    EXPECT_EQ(seen, (Lines{"down 129", "up 129"}));
}

TEST_F(PlayerOnMainWindow, EmptyRecordingWithACountEndsAtOnce) {
    saveAs("空", {});
    listRow("空");
    window.togglePlayback();
    ASSERT_TRUE(test::pumpUntil([&] { return caption() == kPlaybackIdleCaption; }));
}

}  // namespace
}  // namespace vorsk
