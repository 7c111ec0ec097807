// The clicker's and the replay's options as a user sets them: a fixed point typed or picked on the
// desktop, a click limit, a point on no monitor refused, the replay speed on the command line and in
// the dialog "设置", and the safety stop "回放或连点时，动鼠标或按键就停止". An outside probe's hooks see
// the input that goes out.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "recordings/recording_files.h"
#include "settings/settings_dialog_ids.h"
#include "shell/control_ids.h"
#include "toolkit/point_picker_class.h"
#include "user_steps.h"

namespace {

using namespace e2e;
using namespace vorsk;

constexpr char kClickIdle[] = "开始连点（F8键）";
constexpr char kClickBusy[] = "停止连点（F8键）";
constexpr char kReplayIdle[] = "开始回放（F4键）";
constexpr char kReplayBusy[] = "停止回放（F4键）";
constexpr char kDialog[] = "设置";
constexpr int kOk = 1, kCancel = 2;  // IDOK and IDCANCEL
constexpr int kF13 = 124;

RecordedEvent mouseMove(int waitMs, int x, int y) { return RecordedEvent{0, 1, 512, x, y, 0, 0, waitMs, 0}; }
RecordedEvent key(int type, int vk, int waitMs) { return RecordedEvent{0, 2, type, 0, 0, 0, vk, waitMs, 0}; }

std::string text(Session& s, int id, const std::string& title = kVorskTitle) {
    return s.controlText(id, title).value_or("(unreadable)");
}

bool shows(Session& s, int id, const std::string& expected, const std::string& title = kVorskTitle) {
    return waitUntil([&] { return s.controlText(id, title) == expected; });
}

bool isChecked(Session& s, int id, const std::string& title = kVorskTitle) {
    return s.controlIs(id, [](const ControlInfo& c) { return c.checked == 1; }, title);
}

// Checks a check box by clicking it, unless it is checked already.
::testing::AssertionResult check(Session& s, int id, const std::string& title = kVorskTitle) {
    if (!isChecked(s, id, title)) s.clickControl(id, title);
    if (!waitUntil([&] { return isChecked(s, id, title); }))
        return ::testing::AssertionFailure() << "the check box " << id << " did not become checked";
    return ::testing::AssertionSuccess();
}

// Replaces a box's text as a user does: click into it, delete what is there, type; waits until the
// box shows the new text.
::testing::AssertionResult retype(Session& s, int id, const std::string& typed, const std::string& title = kVorskTitle) {
    s.clickControl(id, title);
    s.key("End");
    for (int i = 0; i < 8; ++i) s.key("BackSpace");
    s.typeText(typed);
    if (!shows(s, id, typed, title))
        return ::testing::AssertionFailure() << "the box " << id << " shows \"" << text(s, id, title) << "\", not \""
                                             << typed << "\"";
    return ::testing::AssertionSuccess();
}

void moveCursor(Session& s, int x, int y) {
    s.run({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
}

std::optional<std::pair<int, int>> cursorPosition(Session& s) {
    std::string out;
    if (s.run({"xdotool", "getmouselocation"}, &out) != 0) return std::nullopt;
    int x = 0, y = 0;
    if (std::sscanf(out.c_str(), "x:%d y:%d", &x, &y) != 2) return std::nullopt;
    return std::make_pair(x, y);
}

int countOf(const Lines& lines, const std::string& prefix) {
    int n = 0;
    for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
}

// The window messages the probe's own window received, as "NAME wParam x y".
Lines probeMessages(const Probe& probe) {
    Lines out;
    for (const auto& line : probe.lines()) {
        std::istringstream f(line);
        std::string stamp, kind, rest;
        if (f >> stamp >> kind && kind == "msg" && std::getline(f >> std::ws, rest)) out.push_back(rest);
    }
    return out;
}

// Once everything sent so far has arrived, nothing is held and nothing more comes. Sends F9, so
// only once the run has stopped: with the safety stop on, a key would stop it.
void expectNothingMoreAndNothingHeld(Probe& probe) {
    ASSERT_TRUE(probe.settle());
    const Lines atStop = probe.injected();
    EXPECT_EQ(heldAfter(atStop), (std::map<std::string, int>{})) << "a key or button stayed down";
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(probe.settle());
    EXPECT_EQ(probe.injected(), atStop) << "input still arrives after the stop";
}

// Vorsk in auto-click mode with the probe up.
class OptionsClicker : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.startVorsk());
        probe = std::make_unique<Probe>(s);
        ASSERT_TRUE(probe->ready());
    }
    // The fixed point, typed into its boxes, and its check box checked.
    void setFixedPoint(int x, int y) {
        ASSERT_TRUE(check(s, kIdFixedPointCheck));
        ASSERT_TRUE(retype(s, kIdPointXBox, std::to_string(x)));
        ASSERT_TRUE(retype(s, kIdPointYBox, std::to_string(y)));
    }

    Session s;
    std::unique_ptr<Probe> probe;
};

TEST_F(OptionsClicker, AFixedPointClicksThereWhereverTheCursorWas) {
    const std::string centre = std::to_string(Probe::kCenterX) + " " + std::to_string(Probe::kCenterY);
    ASSERT_NO_FATAL_FAILURE(setFixedPoint(Probe::kCenterX, Probe::kCenterY));
    // The cursor rests on a plain label of Vorsk's own, well away from the probe.
    const auto label = s.control(kIdLabelBase + 1);
    ASSERT_TRUE(label);
    moveCursor(s, label->centerX(), label->centerY());

    s.key("F8");
    ASSERT_TRUE(shows(s, kIdAutoClickToggle, kClickBusy)) << text(s, kIdAutoClickToggle);
    ASSERT_TRUE(waitUntil([&] { return countOf(probe->injected(), "LBUTTONDOWN") >= 10; }));
    s.key("F8");
    ASSERT_TRUE(shows(s, kIdAutoClickToggle, kClickIdle)) << text(s, kIdAutoClickToggle);
    ASSERT_NO_FATAL_FAILURE(expectNothingMoreAndNothingHeld(*probe));

    // Every click went to the point, and the probe's window received them there.
    const Lines seen = probe->injected();
    for (const auto& e : seen) {
        if (e.rfind("LBUTTON", 0) != 0) continue;
        EXPECT_EQ(e.substr(e.find(' ') + 1), centre) << e;
    }
    int windowClicks = 0;
    for (const auto& m : probeMessages(*probe)) {
        if (m.rfind("LBUTTONDOWN ", 0) != 0) continue;
        ++windowClicks;
        EXPECT_EQ(m.substr(m.find(' ', m.find(' ') + 1) + 1), centre) << m;
    }
    EXPECT_GE(windowClicks, 10);
    EXPECT_EQ(cursorPosition(s), std::make_pair(Probe::kCenterX, Probe::kCenterY)) << "the cursor is not at the point";
}

// Top-level picker windows that are up.
int visiblePickers(Session& s) {
    int n = 0;
    for (const auto& w : s.topWindowsOfClass(kPointPickerClassName)) n += w.visible;
    return n;
}

TEST_F(OptionsClicker, PickingAPointFillsTheBoxesAndEscChangesNothing) {
    // A point over the probe's window, off its centre, so that neither coordinate is a default.
    constexpr int kPickX = Probe::kX + 37, kPickY = Probe::kY + 53;
    s.clickControl(kIdPickPointButton);
    ASSERT_TRUE(waitUntil([&] { return visiblePickers(s) == 1; })) << "no picker window";
    // It covers the whole screen (one monitor at the origin under Xvfb).
    const auto pickers = s.topWindowsOfClass(kPointPickerClassName);
    ASSERT_EQ(pickers.size(), 1u);
    EXPECT_EQ(pickers.front().left, 0);
    EXPECT_EQ(pickers.front().top, 0);
    EXPECT_EQ(pickers.front().width, 1280);
    EXPECT_EQ(pickers.front().height, 1024);
    const std::size_t probeLinesBefore = probeMessages(*probe).size();
    s.click(kPickX, kPickY);
    ASSERT_TRUE(waitUntil([&] { return visiblePickers(s) == 0; })) << "the picker stayed up";
    EXPECT_TRUE(shows(s, kIdPointXBox, std::to_string(kPickX))) << text(s, kIdPointXBox);
    EXPECT_TRUE(shows(s, kIdPointYBox, std::to_string(kPickY))) << text(s, kIdPointYBox);
    // The click was the picker's: the window under it got none.
    const Lines after = probeMessages(*probe);
    for (std::size_t i = probeLinesBefore; i < after.size(); ++i)
        EXPECT_NE(after[i].rfind("LBUTTON", 0), 0u) << after[i];
    EXPECT_TRUE(s.inspect().front().enabled) << "the main window stayed disabled";

    s.clickControl(kIdPickPointButton);
    ASSERT_TRUE(waitUntil([&] { return visiblePickers(s) == 1; })) << "no picker window the second time";
    s.key("Escape");
    ASSERT_TRUE(waitUntil([&] { return visiblePickers(s) == 0; })) << "Esc left the picker up";
    EXPECT_EQ(text(s, kIdPointXBox), std::to_string(kPickX));
    EXPECT_EQ(text(s, kIdPointYBox), std::to_string(kPickY));
    EXPECT_TRUE(s.inspect().front().enabled) << "the main window stayed disabled";
}

TEST_F(OptionsClicker, AClickLimitOfSevenClicksSevenTimesAndStopsByItself) {
    // Slow enough that the running caption shows for a while.
    ASSERT_TRUE(retype(s, kIdIntervalBox, "0.5"));
    ASSERT_TRUE(check(s, kIdClickLimitCheck));
    ASSERT_TRUE(retype(s, kIdClickLimitBox, "7"));
    moveCursor(s, Probe::kCenterX, Probe::kCenterY);
    ASSERT_TRUE(probe->settle());

    s.key("F8");
    ASSERT_TRUE(shows(s, kIdAutoClickToggle, kClickBusy)) << text(s, kIdAutoClickToggle);
    // No second F8: the run ends by itself after its seventh click.
    ASSERT_TRUE(waitUntil([&] { return countOf(probe->injected(), "LBUTTONDOWN") >= 7; }));
    ASSERT_TRUE(shows(s, kIdAutoClickToggle, kClickIdle)) << text(s, kIdAutoClickToggle);
    ASSERT_NO_FATAL_FAILURE(expectNothingMoreAndNothingHeld(*probe));
    const Lines seen = probe->injected();
    EXPECT_EQ(countOf(seen, "LBUTTONDOWN"), 7);
    EXPECT_EQ(countOf(seen, "LBUTTONUP"), 7);
    EXPECT_EQ(countOf(probeMessages(*probe), "LBUTTONDOWN"), 7) << "the probe's window got another count";

    // The next F8 starts a new run of seven.
    s.key("F8");
    ASSERT_TRUE(waitUntil([&] { return countOf(probe->injected(), "LBUTTONDOWN") >= 14; }));
    ASSERT_TRUE(shows(s, kIdAutoClickToggle, kClickIdle)) << text(s, kIdAutoClickToggle);
    ASSERT_NO_FATAL_FAILURE(expectNothingMoreAndNothingHeld(*probe));
    EXPECT_EQ(countOf(probe->injected(), "LBUTTONDOWN"), 14);
}

TEST_F(OptionsClicker, APointOnNoMonitorIsRefusedWithANotice) {
    ASSERT_NO_FATAL_FAILURE(setFixedPoint(5000, 300));
    moveCursor(s, Probe::kCenterX, Probe::kCenterY);
    ASSERT_TRUE(probe->settle());
    s.key("F8");
    ASSERT_TRUE(waitUntil([&] { return boxShows(s, "友情提醒", "固定位置不在屏幕上"); }));
    EXPECT_EQ(text(s, kIdAutoClickToggle), kClickIdle);
    // The notice closes by itself; nothing was clicked meanwhile or after.
    ASSERT_TRUE(waitUntil([&] { return s.inspect("友情提醒").empty(); }));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(probe->settle());
    EXPECT_EQ(countOf(probe->injected(), "LBUTTON"), 0);
    EXPECT_EQ(text(s, kIdAutoClickToggle), kClickIdle);
}

// The replay's injected events with the probe's time stamps (microseconds).
struct Stamped {
    long long us = 0;
    std::string what;
};

std::vector<Stamped> injectedKeysWithTimes(const Probe& probe) {
    std::vector<Stamped> out;
    for (const auto& line : probe.lines()) {
        std::istringstream f(line);
        long long stamp = 0, data = 0, x = 0, y = 0, flags = 0;
        std::string kind, name;
        if (!(f >> stamp >> kind >> name >> data >> x >> y >> flags) || kind != "hook") continue;
        if (name.find("KEY") == std::string::npos || !(flags & 0x10)) continue;
        out.push_back({stamp, name + " " + std::to_string(data)});
    }
    return out;
}

TEST(OptionsReplaySpeed, PlayAtSpeedTwoTakesHalfTheTimeAndSpeedTwentyIsRefused) {
    constexpr char kName[] = "速度 测试";
    // F13 struck three times, 2 s from the first press to the last release.
    const std::vector<RecordedEvent> events{key(256, kF13, 0),   key(257, kF13, 400), key(256, kF13, 400),
                                            key(257, kF13, 400), key(256, kF13, 400), key(257, kF13, 400)};
    const Lines struck{"KEYDOWN 124", "KEYUP 124", "KEYDOWN 124", "KEYUP 124", "KEYDOWN 124", "KEYUP 124"};
    Session s;
    ASSERT_NO_FATAL_FAILURE(placeRecording(s, kName, events));
    Probe probe(s);
    ASSERT_TRUE(probe.ready());

    // Each run: the span from its first event to its last as the hooks saw them, and the wall time
    // of the whole Vorsk.exe /play.
    struct Run {
        double spanSeconds = 0, wallSeconds = 0;
    };
    const auto play = [&](const std::vector<std::string>& speed) -> std::optional<Run> {
        const std::size_t from = injectedKeysWithTimes(probe).size();
        std::vector<std::string> args{"/play", kName};
        args.insert(args.end(), speed.begin(), speed.end());
        const auto started = std::chrono::steady_clock::now();
        if (!s.launchVorsk(args)) return std::nullopt;
        const auto code = s.waitForVorskExit(60s);
        const auto ended = std::chrono::steady_clock::now();
        EXPECT_EQ(code, std::optional<int>(0));
        if (!probe.settle()) return std::nullopt;
        const auto all = injectedKeysWithTimes(probe);
        Lines seen;
        for (std::size_t i = from; i < all.size(); ++i) seen.push_back(all[i].what);
        EXPECT_EQ(seen, struck);
        if (seen != struck) return std::nullopt;
        return Run{(all.back().us - all[from].us) / 1e6, std::chrono::duration<double>(ended - started).count()};
    };
    const auto normal = play({});
    ASSERT_TRUE(normal);
    const auto twice = play({"/speed", "2"});
    ASSERT_TRUE(twice);
    RecordProperty("span_speed_1_s", std::to_string(normal->spanSeconds));
    RecordProperty("span_speed_2_s", std::to_string(twice->spanSeconds));
    RecordProperty("wall_speed_1_s", std::to_string(normal->wallSeconds));
    RecordProperty("wall_speed_2_s", std::to_string(twice->wallSeconds));
    const double ratio = twice->spanSeconds / normal->spanSeconds;
    EXPECT_GE(ratio, 0.45) << twice->spanSeconds << " s against " << normal->spanSeconds << " s";
    EXPECT_LE(ratio, 0.55) << twice->spanSeconds << " s against " << normal->spanSeconds << " s";

    // Outside 0.1 to 10, or no speed at all: bad usage, no window, nothing played.
    const std::vector<std::vector<std::string>> refused{{"/speed", "20"}, {"/speed", "0.05"}, {"/speed"}};
    const std::size_t before = probe.injected().size();
    for (const auto& speed : refused) {
        std::vector<std::string> args{"/play", kName};
        args.insert(args.end(), speed.begin(), speed.end());
        ASSERT_TRUE(s.launchVorsk(args));
        EXPECT_EQ(s.waitForVorskExit(30s), std::optional<int>(1)) << speed.back();
        EXPECT_TRUE(s.inspect().empty()) << speed.back();
    }
    ASSERT_TRUE(probe.settle());
    EXPECT_EQ(probe.injected().size(), before) << "a refused /play played";
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

::testing::AssertionResult openSettings(Session& s) {
    s.clickControl(kIdSettingsButton);
    if (!waitUntil([&] { return !s.inspect(kDialog).empty(); }))
        return ::testing::AssertionFailure() << "the dialog 设置 did not open";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult closeSettingsWith(Session& s, int button) {
    s.clickControl(button, kDialog);
    if (!waitUntil([&] { return s.inspect(kDialog).empty(); })) return ::testing::AssertionFailure() << "the dialog stayed open";
    return ::testing::AssertionSuccess();
}

TEST(OptionsReplaySpeed, TheDialogRefusesTwentyAndKeepsHalfAcrossARestart) {
    Session s;
    ASSERT_TRUE(s.startVorsk());
    ASSERT_TRUE(openSettings(s));
    EXPECT_EQ(text(s, kSettingsSpeedBoxId, kDialog), "1");
    ASSERT_TRUE(retype(s, kSettingsSpeedBoxId, "20", kDialog));
    s.clickControl(kOk, kDialog);
    EXPECT_TRUE(shows(s, kSettingsSpeedReasonId, "回放速度必须在0.1到10倍之间", kDialog))
        << text(s, kSettingsSpeedReasonId, kDialog);
    EXPECT_FALSE(s.inspect(kDialog).empty()) << "the dialog closed on a refused speed";

    ASSERT_TRUE(retype(s, kSettingsSpeedBoxId, "0.5", kDialog));
    ASSERT_TRUE(closeSettingsWith(s, kOk));
    s.closeWindow();
    ASSERT_EQ(s.waitForVorskExit(), std::optional<int>(0));
    const std::string ini = fileText(s.runDir() + "/Vorsk.ini");
    const auto replay = ini.find("\r\n[Replay]\r\n");
    ASSERT_NE(replay, std::string::npos) << ini;
    const auto speed = ini.find("\r\nSpeed=0.5\r\n", replay);
    EXPECT_NE(speed, std::string::npos) << ini;
    EXPECT_EQ(ini.find("\r\n[", replay + 2), ini.find("\r\n[", speed)) << "Speed is not in [Replay]: " << ini;

    ASSERT_TRUE(s.startVorsk());
    ASSERT_TRUE(openSettings(s));
    EXPECT_EQ(text(s, kSettingsSpeedBoxId, kDialog), "0.5");
    EXPECT_EQ(text(s, kSettingsSpeedReasonId, kDialog), "");
    ASSERT_TRUE(closeSettingsWith(s, kCancel));
}

// "回放或连点时，动鼠标或按键就停止" checked in the dialog and confirmed.
::testing::AssertionResult turnOnSafetyStop(Session& s) {
    if (auto opened = openSettings(s); !opened) return opened;
    if (auto checked = check(s, kSettingsStopOnInputId, kDialog); !checked) return checked;
    return closeSettingsWith(s, kOk);
}

TEST(OptionsSafetyStop, ARealMouseMoveStopsAReplayThatMovesTheCursorItself) {
    // Each pass moves the cursor between two points over the probe and holds F13 over a pause.
    const int leftX = Probe::kCenterX - 60, rightX = Probe::kCenterX + 60, y = Probe::kCenterY;
    Session s;
    ASSERT_NO_FATAL_FAILURE(placeRecording(s, "安全 停止", {mouseMove(0, leftX, y), key(256, kF13, 0),
                                                         mouseMove(150, rightX, y), key(257, kF13, 150)}));
    ASSERT_TRUE(s.startVorsk());
    Probe probe(s);
    ASSERT_TRUE(probe.ready());
    ASSERT_TRUE(turnOnSafetyStop(s));
    s.clickControl(kIdModeRecordReplay);
    ASSERT_TRUE(waitUntil([&] { return s.controlIs(kIdRecordingList, [](const ControlInfo& c) { return c.visible; }); }));
    s.clickControl(kIdEndlessLoop);
    ASSERT_TRUE(waitUntil([&] { return s.controlIs(kIdPlayCountBox, [](const ControlInfo& c) { return !c.enabled; }); }));
    // The pointer now rests on the list, away from both points of the replay.
    ASSERT_TRUE(selectFirstRecording(s));

    s.key("F4");
    ASSERT_TRUE(shows(s, kIdPlaybackToggle, kReplayBusy))
        << text(s, kIdPlaybackToggle) << ": not started, or stopped by its own first move";
    // Until the user moves, nothing but the replay's own input: no key, no click, no settle.
    ASSERT_TRUE(waitUntil([&] { return countOf(probe.injected(), "KEYUP 124") >= 4; }))
        << "the replay's own moves stopped it";
    ASSERT_EQ(text(s, kIdPlaybackToggle), kReplayBusy);

    // The user's move lands well away from both points.
    moveCursor(s, Probe::kCenterX, Probe::kCenterY + 70);
    ASSERT_TRUE(shows(s, kIdPlaybackToggle, kReplayIdle)) << text(s, kIdPlaybackToggle);
    ASSERT_NO_FATAL_FAILURE(expectNothingMoreAndNothingHeld(probe));
}

TEST(OptionsSafetyStop, ARealKeyPressStopsTheClicker) {
    Session s;
    ASSERT_TRUE(s.startVorsk());
    Probe probe(s);
    ASSERT_TRUE(probe.ready());
    ASSERT_TRUE(turnOnSafetyStop(s));
    ASSERT_TRUE(s.activate("VorskProbe"));
    moveCursor(s, Probe::kCenterX, Probe::kCenterY);

    s.key("F8");
    ASSERT_TRUE(shows(s, kIdAutoClickToggle, kClickBusy)) << text(s, kIdAutoClickToggle);
    // Its own clicks do not stop it.
    ASSERT_TRUE(waitUntil([&] { return countOf(probe.injected(), "LBUTTONDOWN") >= 20; }));
    ASSERT_EQ(text(s, kIdAutoClickToggle), kClickBusy);

    s.key("a");
    ASSERT_TRUE(shows(s, kIdAutoClickToggle, kClickIdle)) << text(s, kIdAutoClickToggle);
    ASSERT_NO_FATAL_FAILURE(expectNothingMoreAndNothingHeld(probe));
    // The stop swallows nothing: the key reached the window it was struck into.
    EXPECT_GE(countOf(probeMessages(probe), "KEYDOWN 65 "), 1);
}

}  // namespace
