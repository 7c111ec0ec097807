// A /play request on the real main window: handed over as WM_COPYDATA it selects the recording,
// shows its settings and replays as F4 does, or is answered busy (replaying, recording, naming),
// not found or bad; a copy started
// to replay closes its window with the replay's end; and a replay the system took none of ends as
// undelivered.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "common/run_paths.h"
#include "common/wide.h"
#include "hotkeys/hotkey_table_win.h"
#include "shared/recording_input.h"
#include "playback/player_win.h"
#include "recordings/recording_files.h"
#include "recordings/recording_library.h"
#include "shared/status_assertions.h"
#include "shell/hand_over_win.h"
#include "recordings/storage_setup.h"
#include "shell/main_window_win.h"
#include "shell/play_hand_over.h"
#include "toolkit/list_view.h"
#include "toolkit/window_text.h"
#include "support/input_hook_recorder.h"
#include "support/message_pump.h"
#include "support/user_input.h"
#include "support/test_window.h"
#include "support/temp_run_dir.h"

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

// One press and release of F13 (event types 256 and 257 are the WM_KEYDOWN and WM_KEYUP values).
// The hooks report F13 as key code 124, hence the expected "down 124" and "up 124".
const std::vector<RecordedEvent> kF13Press{keyEvent(256, VK_F13, 1), keyEvent(257, VK_F13, 1)};

// Writes each recording's file and lists every one in the index.
void placeRecordings(const std::string& runDirectory, const std::vector<std::string>& names) {
    const std::string index = indexPath(runDirectory);
    ASSERT_OK(createEmptyIndex(index));
    // Ids start at 1 and rise with each name, so index rows follow the order of names.
    std::int64_t id = 1;
    for (const auto& name : names) {
        // Each name gets both an index row and a config\<name>.EDB file; the damaged case later
        // adds a row with no file.
        ASSERT_OK(addIndexRow(index, {id++, name, "1秒", ""}));
        ASSERT_OK(saveRecording(runDirectory + "\\config\\" + name + ".EDB", kF13Press));
    }
}

// Runs in whatever message loop the test thread is in, the name dialog's included, until it
// returns true.
thread_local std::function<bool()> duringLoop;
// The same windowless timer as the name dialog tests: it fires through any loop pumping this
// thread, modal ones included, and kills itself once duringLoop reports it has acted.
void CALLBACK runDuringLoop(HWND, UINT, UINT_PTR timer, DWORD) {
    if (duringLoop && duringLoop()) {
        duringLoop = nullptr;
        KillTimer(nullptr, timer);
    }
}

// Returns TRUE to go on past anything that is not a visible window of that class; the first match
// stops the enumeration.
BOOL CALLBACK keepVisibleDialog(HWND w, LPARAM out) {
    wchar_t cls[16] = {};
    GetClassNameW(w, cls, 16);
    if (std::wstring(cls) != L"#32770" || !IsWindowVisible(w)) return TRUE;
    *reinterpret_cast<HWND*>(out) = w;
    return FALSE;
}

HWND visibleDialogOfThisThread() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), keepVisibleDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

class PlayRequestOnMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        values.runDirectory = test::makeTempRunDir(L"handover", true);
        prepareStorage(values.runDirectory);  // as the start-up does
        // SW_SHOWNOACTIVATE shows the window without taking focus from whatever is active.
        ASSERT_TRUE(window.create(SW_SHOWNOACTIVATE));
        ASSERT_TRUE(hooks.installed());
        ASSERT_TRUE(hooks.collect().ok);
    }
    void TearDown() override {
        // The window's activities stop before it is destroyed. The loop then removes any WM_QUIT
        // left in the queue, so none reaches a later test's message pumping.
        window.stopActivities();
        if (IsWindow(window.hwnd())) DestroyWindow(window.hwnd());
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
        test::removeRunDir(values.runDirectory);
    }
    const MainControls& c() const { return window.controls(); }
    std::optional<ExitCode> handOver(const PlayRequest& request) {
        return handOverPlayRequest(window.hwnd(), request);
    }
    bool replayIdle() { return window.player().state().phase() == PlayerPhase::idle; }
    // Gives "" when nothing is selected, because selectedRow then returns a negative row.
    std::string selectedName() {
        const HWND list = c().超级列表框_鼠标录制_录制列表;
        const int row = selectedRow(list);
        return row < 0 ? "" : cellText(list, row, kRecordingListNameColumn);
    }
    // Keeps only WM_KEYDOWN and WM_KEYUP from the hook batch as "down N"/"up N" lines; other
    // messages are dropped.
    Lines keysSeen() {
        const auto batch = hooks.collect();
        EXPECT_TRUE(batch.ok);
        Lines out;
        for (const auto& e : batch.events) {
            if (e.message == WM_KEYDOWN) out.push_back("down " + std::to_string(e.vkCode));
            if (e.message == WM_KEYUP) out.push_back("up " + std::to_string(e.vkCode));
        }
        return out;
    }

    // values is declared before window, which is built from it; members are constructed in
    // declaration order.
    ProgramValues values;
    MainWindow window{values};
    test::InputHookRecorder hooks;
};

// The request's settings are its replay's own: the boxes, and the options the window keeps, stay
// as the user left them.
TEST_F(PlayRequestOnMainWindow, AnAcceptedRequestSelectsAndPlaysAsF4DoesWithItsOwnSettings) {
    // Two recordings, so selecting the requested one is a real choice and not the only row.
    placeRecordings(values.runDirectory, {"别的", "计划 回放"});
    // The request asks for 2 passes, not endless, with random pause bounds of "0". These settings
    // belong to this replay only.
    ASSERT_EQ(handOver(PlayRequest{"计划 回放", 2, false, RandomPause{"0", "0"}}), ExitCode::done);
    // Record/replay mode: its page shows.
    EXPECT_TRUE(IsWindowVisible(c().超级列表框_鼠标录制_录制列表));
    EXPECT_EQ(selectedName(), "计划 回放");
    // The boxes keep their own values and the stored settings equal the defaults: the request
    // wrote none of them.
    EXPECT_EQ(windowText(c().编辑框_鼠标录制_回放次数), "1");
    EXPECT_FALSE(isChecked(c().选择框_鼠标录制_操作增加随机间隔));
    EXPECT_EQ(windowText(c().编辑框_鼠标录制_操作增加随机间隔_最小间隔), "0.01");
    EXPECT_EQ(window.settings(), Settings{});
    // Waits for both passes to end before the hook batch is read.
    ASSERT_TRUE(test::pumpUntil([&] { return replayIdle(); }));
    // Two passes, as the request asked, though the count box says one.
    EXPECT_EQ(keysSeen(), (Lines{"down 124", "up 124", "down 124", "up 124"}));
    // Once it ended F4 is bound, as in record/replay mode with nothing running.
    EXPECT_TRUE(std::ranges::any_of(window.hotkeys().ids(), [](int id) { return id == kHotkeyPlaybackToggle; }));
}

TEST_F(PlayRequestOnMainWindow, ARequestDuringAReplayARecordingOrItsNamingIsAnsweredBusyAndChangesNothing) {
    placeRecordings(values.runDirectory, {"循环", "另一个"});
    // An endless replay starts, yet the endless box stays unchecked because the request's settings
    // never reach the boxes.
    ASSERT_EQ(handOver(PlayRequest{"循环", 1, true, std::nullopt}), ExitCode::done);
    EXPECT_FALSE(isChecked(c().选择框_鼠标录制_无限循环));
    // A change of the boxes meanwhile is not the request's replay's: it stays endless.
    SendMessageW(c().选择框_鼠标录制_无限循环, BM_CLICK, 0, 0);
    SendMessageW(c().选择框_鼠标录制_无限循环, BM_CLICK, 0, 0);
    EXPECT_EQ(handOver(PlayRequest{"另一个", 3, false, std::nullopt}), ExitCode::busy);
    EXPECT_EQ(selectedName(), "循环");
    EXPECT_TRUE(window.player().playing());
    // togglePlayback stops the replay before it returns, so it is idle at once.
    window.togglePlayback();
    ASSERT_TRUE(replayIdle());

    // A recording is running now; a request must be refused and start no replay.
    window.toggleRecording();
    ASSERT_TRUE(window.recorder().isRecording());
    EXPECT_EQ(handOver(PlayRequest{"另一个", 1, false, std::nullopt}), ExitCode::busy);
    EXPECT_TRUE(replayIdle());

    // Stopping asks for the name: a request that arrives meanwhile is busy too; then cancelled.
    std::optional<ExitCode> whileNaming;
    // Runs from inside the name dialog's modal loop once that dialog is visible. The request is
    // handed over there, then the dialog is cancelled so nothing is saved.
    duringLoop = [&] {
        const HWND dialog = visibleDialogOfThisThread();
        if (!dialog) return false;
        whileNaming = handOver(PlayRequest{"另一个", 1, false, std::nullopt});
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return true;
    };
    // Set before toggleRecording because the stop blocks in the naming dialog's loop; only a timer
    // can act from inside it.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, runDuringLoop);
    window.toggleRecording();
    // Waits until naming is over and the nested request has its answer.
    ASSERT_TRUE(test::pumpUntil([&] { return !window.recorder().isNaming() && whileNaming.has_value(); }));
    KillTimer(nullptr, timer);
    // Cleared in case the script never ran, so no later test inherits it.
    duringLoop = nullptr;
    EXPECT_EQ(whileNaming, std::optional<ExitCode>(ExitCode::busy));
    EXPECT_TRUE(replayIdle());
    // Idle again, the same request is played.
    EXPECT_EQ(handOver(PlayRequest{"另一个", 1, false, std::nullopt}), ExitCode::done);
}

// A running auto clicker is not among the busy states: the request plays at once.
TEST_F(PlayRequestOnMainWindow, AnAutoClickerRunningDoesNotBlockARequest) {
    placeRecordings(values.runDirectory, {"连点时"});
    // An interval the test never reaches: the clicker runs without clicking.
    setWindowText(c().编辑框_鼠标连点_间隔时间, "100000");
    window.toggleAutoClick();
    ASSERT_TRUE(window.autoClick().state().running());
    EXPECT_EQ(handOver(PlayRequest{"连点时", 1, false, std::nullopt}), ExitCode::done);
    ASSERT_TRUE(test::pumpUntil([&] { return replayIdle(); }));
    EXPECT_EQ(keysSeen(), (Lines{"down 124", "up 124"}));
}

TEST_F(PlayRequestOnMainWindow, RequestsThatCannotBePlayedAreAnsweredAndPlayNothing) {
    placeRecordings(values.runDirectory, {"有"});
    const std::string damaged = "坏的";
    // An index row with no .EDB file behind it: it is answered like a name that is not listed.
    ASSERT_OK(addIndexRow(indexPath(values.runDirectory), {9, damaged, "1秒", ""}));
    EXPECT_EQ(handOver(PlayRequest{"没有", 1, false, std::nullopt}), ExitCode::noSuchRecording);
    // The name must match as listed.
    EXPECT_EQ(handOver(PlayRequest{"有 ", 1, false, std::nullopt}), ExitCode::noSuchRecording);
    EXPECT_EQ(handOver(PlayRequest{damaged, 1, false, std::nullopt}), ExitCode::noSuchRecording);

    // Sends a raw WM_COPYDATA so malformed payloads and a foreign tag can be tried. SendMessageW
    // returns the window's reply, which is compared with replyOf.
    const auto send = [&](ULONG_PTR tag, std::string data) {
        COPYDATASTRUCT copy{tag, static_cast<DWORD>(data.size()), data.data()};
        return SendMessageW(window.hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
    };
    // A malformed payload and an empty one both get the bad-usage reply.
    EXPECT_EQ(send(kPlayRequestTag, "x\n0\n0\n\n\n有"), replyOf(ExitCode::badUsage));
    EXPECT_EQ(send(kPlayRequestTag, ""), replyOf(ExitCode::badUsage));
    // A well-formed request under another tag gets a reply of 0 and starts no replay, as the
    // checks after pumping show.
    EXPECT_EQ(send(kPlayRequestTag + 1, encodePlayRequest(PlayRequest{"有", 1, false, std::nullopt})), 0);
    test::pumpMessages();
    EXPECT_TRUE(replayIdle());
    EXPECT_EQ(keysSeen(), Lines{});
}

TEST_F(PlayRequestOnMainWindow, ACopyStartedToReplayClosesWithTheReplaysEnd) {
    placeRecordings(values.runDirectory, {"一次", "循环"});
    // Called before playRequested so this copy's window closes itself when the replay ends.
    // replayExitCode stays readable on the object after its window is gone.
    window.closeWhenReplayEnds();
    ASSERT_EQ(window.playRequested(PlayRequest{"一次", 1, false, std::nullopt}), ExitCode::done);
    ASSERT_TRUE(test::pumpUntil([&] { return !IsWindow(window.hwnd()); }));
    EXPECT_EQ(window.replayExitCode(), ExitCode::done);
    EXPECT_EQ(keysSeen(), (Lines{"down 124", "up 124"}));
}

TEST_F(PlayRequestOnMainWindow, ACopyStartedToReplayThatIsStoppedClosesAsStopped) {
    placeRecordings(values.runDirectory, {"循环"});
    window.closeWhenReplayEnds();
    // An endless replay never ends alone; the replay button's click stops it, and the closing copy
    // reports stopped.
    ASSERT_EQ(window.playRequested(PlayRequest{"循环", 1, true, std::nullopt}), ExitCode::done);
    SendMessageW(c().按钮_鼠标录制_回放开关, BM_CLICK, 0, 0);
    ASSERT_TRUE(test::pumpUntil([&] { return !IsWindow(window.hwnd()); }));
    EXPECT_EQ(window.replayExitCode(), ExitCode::stopped);
}

TEST_F(PlayRequestOnMainWindow, ACopyStartedToReplayWhoseWindowClosesFirstEndsAsStopped) {
    placeRecordings(values.runDirectory, {"循环"});
    window.closeWhenReplayEnds();
    ASSERT_EQ(window.playRequested(PlayRequest{"循环", 1, true, std::nullopt}), ExitCode::done);
    // Closing the window during the endless replay destroys it at once; stopActivities then ends
    // the replay, whose code is stopped.
    SendMessageW(window.hwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window.hwnd()));
    window.stopActivities();
    EXPECT_EQ(window.replayExitCode(), ExitCode::stopped);
}

// Counts like SystemInput: every event taken, or every one refused as on a locked desktop.
class TallyingInput final : public InputSink {
public:
    // refuse picks the one counter that every call adds to: all events accepted, or all refused.
    explicit TallyingInput(bool refuse) : refuse_(refuse) {}
    void moveCursor(int, int) override { count(1); }
    void mouseButton(int, int) override { count(1); }
    void turnWheel(int) override { count(1); }
    void turnHorizontalWheel(int) override { count(1); }
    void strikeKey(int, int) override { count(1); }
    // A combination counts a down and an up per key, so three keys count 6. Refusing reports 0
    // sent; otherwise it reports the same 6.
    int strikeKeyCombination(std::span<const int> keys) override {
        count(2 * static_cast<int>(keys.size()));
        return refuse_ ? 0 : 2 * static_cast<int>(keys.size());
    }
    bool keyIsDown(int) override { return false; }
    DeliveryTally delivered() const override {
        std::lock_guard lock(mutex_);
        return tally_;
    }

private:
    void count(int events) {
        std::lock_guard lock(mutex_);
        (refuse_ ? tally_.refused : tally_.accepted) += static_cast<std::uint64_t>(events);
    }
    const bool refuse_;
    // mutable so the const delivered can lock; counts may come from the replay's thread while the
    // test thread reads.
    mutable std::mutex mutex_;
    DeliveryTally tally_;
};

TEST(PlayerDelivery, AReplayTheSystemTookNoneOfEndsAsUndelivered) {
    ProgramValues values;
    values.runDirectory = test::makeTempRunDir(L"delivery", true);
    placeRecordings(values.runDirectory, {"锁屏"});
    // Runs once accepting and once refusing: the same one-press recording must end finished, then
    // undelivered.
    for (const bool refuse : {false, true}) {
        TallyingInput input(refuse);
        // The view gives default settings and always names the listed recording, so the player
        // needs no window.
        PlayerView view;
        view.settings = [] { return PlaybackSettings{}; };
        view.selectedName = [] { return std::optional<std::string>("锁屏"); };
        view.showCaption = [](std::string_view) {};
        // input is declared first, so it outlives the player that holds its address; both end with
        // each loop pass.
        Player player(view, values, &input);
        std::optional<ReplayOutcome> outcome;
        player.setOnEnded([&](ReplayOutcome o) { outcome = o; });
        player.togglePlayback();
        ASSERT_TRUE(test::pumpUntil([&] { return outcome.has_value(); })) << refuse;
        EXPECT_EQ(*outcome, refuse ? ReplayOutcome::undelivered : ReplayOutcome::finished) << refuse;
    }
    test::removeRunDir(values.runDirectory);
}

// "回放或连点时，动鼠标或按键就停止" on the real main window: an endless replay's own (tagged) keys go
// on through the safety stop's hook; the user's key stops the replay at once.
TEST(SafetyStopOnMainWindow, TheUsersKeyStopsAnEndlessReplayItsOwnKeysDoNot) {
    ProgramValues values;
    values.runDirectory = test::makeTempRunDir(L"safety", true);
    prepareStorage(values.runDirectory);
    placeRecordings(values.runDirectory, {"安全"});
    {
        MainWindow window(values);
        Settings settings;
        // The settings are applied before create, so the window starts with the safety stop on.
        settings.stopOnUserInput = true;
        window.useSettings(settings, nullptr);
        ASSERT_TRUE(window.create(SW_SHOWNOACTIVATE));
        ASSERT_EQ(handOverPlayRequest(window.hwnd(), PlayRequest{"安全", 1, true, std::nullopt}), ExitCode::done);
        // 300 ms of an endless replay sends its own keys through the safety stop's hook. Had they
        // counted as the user's input, the replay would already be idle.
        const ULONGLONG until = GetTickCount64() + 300;
        test::pumpUntil([&] { return GetTickCount64() >= until; });
        EXPECT_TRUE(window.player().playing()) << "its own keys stop nothing";
        // The recording only sends F13, so this F15 press can only be the user's.
        INPUT user[2] = {test::keyInput(VK_F15, false), test::keyInput(VK_F15, true)};
        SendInput(2, user, sizeof(INPUT));
        EXPECT_TRUE(test::pumpUntil([&] { return window.player().state().phase() == PlayerPhase::idle; }));
        DestroyWindow(window.hwnd());
        MSG msg;
        // Removes any WM_QUIT left after the window was destroyed, as TearDown does.
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
    }
    // The inner scope has already destroyed the MainWindow, so the run directory is removed after
    // nothing uses it.
    test::removeRunDir(values.runDirectory);
}

}  // namespace
}  // namespace vorsk
