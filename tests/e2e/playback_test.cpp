// Replaying a saved recording as a user does it: select the row, F4, and an outside probe's
// low-level hooks see the replayed input; the count, endless replay, a stop in the middle, a stop
// while the replay holds Ctrl, a recorded double click, and F4 with nothing selected.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"
#include "user_steps.h"
#include "recordings/recording_files.h"
#include "shell/control_ids.h"

namespace {

using namespace e2e;
using namespace vorsk;

constexpr char kIdle[] = "开始回放（F4键）";
constexpr char kBusy[] = "停止回放（F4键）";
constexpr int kF13 = 124, kF14 = 125;

RecordedEvent mouse(int type, int waitMs, int x = 0, int y = 0) { return RecordedEvent{0, 1, type, x, y, 0, 0, waitMs, 0}; }
RecordedEvent key(int type, int vk, int waitMs) { return RecordedEvent{0, 2, type, 0, 0, 0, vk, waitMs, 0}; }

std::string caption(Session& s) {
    const auto c = s.control(kIdPlaybackToggle);
    return c ? c->text : "";
}

// Vorsk in record/replay mode with the probe up.
class PlaybackE2E : public ::testing::Test {
protected:
    void start(const std::vector<RecordedEvent>& events) {
        placeRecording(s, "回放测试", events);
        ASSERT_TRUE(s.startVorsk());
        probe = std::make_unique<Probe>(s);
        ASSERT_TRUE(probe->ready());
        s.clickControl(kIdModeRecordReplay);
        ASSERT_TRUE(waitUntil([&] {
            const auto c = s.control(kIdRecordingList);
            return c && c->visible;
        }));
    }
    void selectRow() { ASSERT_TRUE(selectFirstRecording(s)); }
    // F4 on Vorsk's window or the probe's (both Wine windows of the session).
    bool pressF4(const char* expected) {
        s.key("F4");
        return waitUntil([&] { return caption(s) == expected; });
    }

    Session s;
    std::unique_ptr<Probe> probe;
};

// A click on the probe and two keys; the recorded pace between them.
const std::vector<RecordedEvent> kClickAndKeys{
    mouse(512, 20, Probe::kCenterX, Probe::kCenterY), mouse(513, 20), mouse(514, 30),
    key(256, kF13, 10), key(257, kF13, 10), key(256, kF14, 10), key(257, kF14, 10),
};
const Lines kClickAndKeysSeen{
    "LBUTTONDOWN " + std::to_string(Probe::kCenterX) + " " + std::to_string(Probe::kCenterY),
    "LBUTTONUP " + std::to_string(Probe::kCenterX) + " " + std::to_string(Probe::kCenterY),
    "KEYDOWN 124", "KEYUP 124", "KEYDOWN 125", "KEYUP 125",
};

TEST_F(PlaybackE2E, F4PlaysTheSelectedRecordingOnceInOrder) {
    start(kClickAndKeys);
    selectRow();
    ASSERT_TRUE(pressF4(kBusy) || caption(s) == kIdle);
    ASSERT_TRUE(waitUntil([&] { return caption(s) == kIdle; }));
    ASSERT_TRUE(probe->settle());
    EXPECT_EQ(probe->injected(), kClickAndKeysSeen);
}

TEST_F(PlaybackE2E, ACountOfTwoPlaysTwiceBackToBack) {
    start(kClickAndKeys);
    s.clickControl(kIdPlayCountBox);
    s.key("End");
    s.key("BackSpace");
    s.typeText("2");
    ASSERT_TRUE(waitUntil([&] { return s.controlText(kIdPlayCountBox) == "2"; }));
    selectRow();
    s.key("F4");
    ASSERT_TRUE(waitUntil([&] { return probe->injected().size() >= 2 * kClickAndKeysSeen.size(); }));
    ASSERT_TRUE(waitUntil([&] { return caption(s) == kIdle; }));
    ASSERT_TRUE(probe->settle());
    Lines twice = kClickAndKeysSeen;
    twice.insert(twice.end(), kClickAndKeysSeen.begin(), kClickAndKeysSeen.end());
    EXPECT_EQ(probe->injected(), twice);
}

TEST_F(PlaybackE2E, EndlessPlaysUntilF4AndAStopInTheMiddleLeavesNothingDown) {
    // Each pass holds F13 and the left button over a long pause.
    start({mouse(512, 0, Probe::kCenterX, Probe::kCenterY), key(256, kF13, 0), mouse(513, 0), mouse(514, 300),
           key(257, kF13, 10)});
    s.clickControl(kIdEndlessLoop);
    ASSERT_TRUE(waitUntil([&] { return s.controlIs(kIdPlayCountBox, [](const ControlInfo& b) { return !b.enabled; }); }));
    selectRow();
    ASSERT_TRUE(pressF4(kBusy));
    // Well past what a count of 1 gives, then into the middle of a pass.
    ASSERT_TRUE(waitUntil([&] {
        const Lines seen = probe->injected();
        int passes = 0;
        for (const auto& e : seen) passes += e == "KEYUP 124";
        return passes >= 3 && !seen.empty() && seen.back().rfind("LBUTTONDOWN", 0) == 0;
    }));
    ASSERT_TRUE(pressF4(kIdle));
    ASSERT_TRUE(probe->settle());
    const Lines atStop = probe->injected();
    EXPECT_EQ(heldAfter(atStop), (std::map<std::string, int>{})) << "a key or button stayed down";
    // Released in reverse order of pressing: the button, then F13.
    ASSERT_GE(atStop.size(), 2u);
    EXPECT_EQ(atStop[atStop.size() - 2].rfind("LBUTTONUP", 0), 0u);
    EXPECT_EQ(atStop.back(), "KEYUP 124");
    // Nothing more comes.
    ASSERT_TRUE(probe->settle());
    ASSERT_TRUE(probe->settle());
    EXPECT_EQ(probe->injected(), atStop);
}

TEST_F(PlaybackE2E, F4StopsAReplayThatHoldsCtrl) {
    // Ctrl and F13 go down, and the replay waits ten minutes before it lets them go: F4 pressed
    // meanwhile reaches the system as Ctrl+F4.
    constexpr int kCtrl = 17;
    start({key(256, kCtrl, 0), key(256, kF13, 0), key(257, kF13, 600000), key(257, kCtrl, 0)});
    selectRow();
    ASSERT_TRUE(pressF4(kBusy));
    ASSERT_TRUE(waitUntil([&] { return probe->injected() == Lines{"KEYDOWN 17", "KEYDOWN 124"}; }));
    ASSERT_TRUE(pressF4(kIdle));
    ASSERT_TRUE(probe->settle());
    const Lines seen = probe->injected();
    EXPECT_EQ(heldAfter(seen), (std::map<std::string, int>{})) << "a key stayed down";
    EXPECT_EQ(seen, (Lines{"KEYDOWN 17", "KEYDOWN 124", "KEYUP 124", "KEYUP 17"}));
    // The plain F4 starts the replay again once the stop keys are gone.
    ASSERT_TRUE(pressF4(kBusy));
    ASSERT_TRUE(pressF4(kIdle));
}

TEST_F(PlaybackE2E, ClosingWhilePlayingExitsWithZeroAndLeavesNothingDown) {
    start({mouse(512, 0, Probe::kCenterX, Probe::kCenterY), key(256, kF13, 0), mouse(513, 0), mouse(514, 300),
           key(257, kF13, 10)});
    s.clickControl(kIdEndlessLoop);
    selectRow();
    ASSERT_TRUE(pressF4(kBusy));
    ASSERT_TRUE(waitUntil([&] {
        const Lines seen = probe->injected();
        return !seen.empty() && seen.back().rfind("LBUTTONDOWN", 0) == 0;
    }));
    s.closeWindow();
    EXPECT_EQ(s.waitForVorskExit(), 0);
    ASSERT_TRUE(probe->settle());
    EXPECT_EQ(heldAfter(probe->injected()), (std::map<std::string, int>{})) << "a key or button stayed down";
}

TEST_F(PlaybackE2E, ARecordingStartedDuringAReplayDoesNotDisturbIt) {
    // Each pass begins with a pause of a second: the replay is still under way when its caption
    // has been seen (one look at the window takes a Wine program's start) and F8 comes.
    std::vector<RecordedEvent> slow = kClickAndKeys;
    slow.front().waitMs = 1000;
    start(slow);
    s.clickControl(kIdPlayCountBox);
    s.key("End");
    s.key("BackSpace");
    s.typeText("3");
    ASSERT_TRUE(waitUntil([&] { return s.controlText(kIdPlayCountBox) == "3"; }));
    selectRow();
    ASSERT_TRUE(pressF4(kBusy));
    s.key("F8");  // recording starts: the event list is emptied while the replay reads its own copy
    ASSERT_TRUE(waitUntil([&] {
        const auto c = s.control(kIdRecordToggle);
        return c && c->text == "停止录制（F8键）";
    }));
    ASSERT_TRUE(waitUntil([&] { return caption(s) == kIdle; }));
    ASSERT_TRUE(probe->settle());
    Lines thrice;
    for (int i = 0; i < 3; ++i) thrice.insert(thrice.end(), kClickAndKeysSeen.begin(), kClickAndKeysSeen.end());
    EXPECT_EQ(probe->injected(), thrice);
    // Stop the recording and cancel its name.
    s.key("F8");
    ASSERT_TRUE(waitUntil([&] { return !s.inspect("请输入：").empty(); }));
    s.key("Escape");
    EXPECT_TRUE(waitUntil([&] { return s.inspect("请输入：").empty(); }));
}

// The window-message lines of the probe's log after the first `from` lines: "LBUTTONDBLCLK".
Lines windowMessages(const Lines& log, std::size_t from) {
    Lines out;
    for (std::size_t i = from; i < log.size(); ++i) {
        std::istringstream f(log[i]);
        std::string stamp, kind, name;
        if (f >> stamp >> kind >> name && kind == "msg" && name.find("BUTTON") != std::string::npos) out.push_back(name);
    }
    return out;
}

TEST(PlaybackGaps, ADoubleClickRecordedAfterAPauseReplaysAsADoubleClick) {
    // Each event waits the gap recorded before it: the pause before the first click stays before
    // it, so the two clicks come as close together as they were made.
    Session s;
    ASSERT_TRUE(s.startVorsk());
    Probe probe(s, {"--dblclks"});
    ASSERT_TRUE(probe.ready());
    s.clickControl(kIdModeRecordReplay);
    const auto recordCaption = [&] {
        const auto c = s.control(kIdRecordToggle);
        return c ? c->text : std::string();
    };
    ASSERT_TRUE(waitUntil([&] { return recordCaption() == "开始录制（F8键）"; }));
    s.key("F8");
    ASSERT_TRUE(waitUntil([&] { return recordCaption() == "停止录制（F8键）"; }));
    s.run({"xdotool", "mousemove", std::to_string(Probe::kCenterX), std::to_string(Probe::kCenterY)});
    std::this_thread::sleep_for(1s);  // the pause being recorded
    s.run({"xdotool", "click", "--repeat", "2", "--delay", "80", "1"});
    // The probe's window takes double clicks: the one made by hand reached it as one.
    ASSERT_TRUE(waitUntil([&] {
        const Lines m = windowMessages(probe.lines(), 0);
        return std::find(m.begin(), m.end(), "LBUTTONDBLCLK") != m.end();
    }));
    s.key("F8");
    ASSERT_TRUE(waitUntil([&] { return !s.inspect("请输入：").empty(); }));
    ASSERT_TRUE(s.activate("请输入："));  // the topmost probe keeps the focus otherwise
    s.key("Return");
    std::optional<std::vector<ListRow>> rows;
    ASSERT_TRUE(waitUntil([&] { return (rows = s.listRows(kIdRecordingList)) && rows->size() == 1; }));
    s.click(rows->front().centerX(), rows->front().centerY());
    ASSERT_TRUE(waitUntil([&] {
        rows = s.listRows(kIdRecordingList);
        return rows && !rows->empty() && rows->front().selected;
    }));

    const std::size_t before = probe.lines().size();
    s.key("F4");
    ASSERT_TRUE(waitUntil([&] { return caption(s) == kBusy; }));
    ASSERT_TRUE(waitUntil([&] { return caption(s) == kIdle; }));
    ASSERT_TRUE(probe.settle());
    EXPECT_EQ(windowMessages(probe.lines(), before), (Lines{"LBUTTONDOWN", "LBUTTONUP", "LBUTTONDBLCLK", "LBUTTONUP"}));
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A listed recording whose file was damaged since: F4 plays nothing and shows nothing, so the
// reason goes to Vorsk.log beside the executable, made by this first failure, one line. A
// self-test run afterwards ends its report with that line.
TEST_F(PlaybackE2E, ARecordingThatCannotBeReadIsWrittenToTheLog) {
    start(kClickAndKeys);
    const std::string log = s.runDir() + "/Vorsk.log";
    struct stat st {};
    EXPECT_NE(stat(log.c_str(), &st), 0) << "no log before the first failure";
    { std::ofstream(s.runDir() + "/config/回放测试.EDB", std::ios::binary | std::ios::trunc) << "not a recording"; }
    selectRow();
    s.key("F4");
    ASSERT_TRUE(waitUntil([&] { return fileText(log).ends_with("\r\n"); }));
    const std::string text = fileText(log);
    EXPECT_TRUE(std::regex_match(
        text, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} replay: the recording cannot be read: [a-zA-Z]+: [A-Z]:\\.*\.EDB\r\n)")))
        << text;
    EXPECT_EQ(caption(s), kIdle);
    ASSERT_TRUE(probe->settle());
    EXPECT_EQ(probe->injected(), Lines{});
    s.closeWindow();
    ASSERT_EQ(s.waitForVorskExit(), std::optional<int>(0));

    ASSERT_TRUE(s.launchVorsk({"/selftest"}));
    ASSERT_EQ(s.waitForVorskExit(120s), std::optional<int>(0));
    const std::string report = fileText(s.runDir() + "/自检报告.txt");
    // The overall result, then the log's line.
    const std::size_t result = report.rfind("\r\n总体结果: ");
    ASSERT_NE(result, std::string::npos) << report;
    EXPECT_TRUE(report.ends_with("\r\n失败日志: " + text)) << report;
    EXPECT_EQ(report.find("\r\n", result + 2), report.size() - text.size() - std::string("\r\n失败日志: ").size()) << report;
}

TEST_F(PlaybackE2E, F4WithNothingSelectedShowsTheNotice) {
    start(kClickAndKeys);
    s.key("F4");
    ASSERT_TRUE(waitUntil([&] { return !s.inspect("友情提醒").empty(); }));
    EXPECT_EQ(caption(s), kIdle);
    // It closes by itself, and nothing was played.
    EXPECT_TRUE(waitUntil([&] { return s.inspect("友情提醒").empty(); }));
    ASSERT_TRUE(probe->settle());
    EXPECT_EQ(probe->injected(), Lines{});
}

}  // namespace
