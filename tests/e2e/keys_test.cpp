// The activity keys as a user chooses them in the dialog "设置" (the button "设置", a key pressed in
// a box, "确定"): the toggles' captions name them, they start and stop what they belong to and the
// old keys no longer do, a side button records without being recorded, a key another program holds
// is refused beside its box, and the choice is in Vorsk.ini and back after a restart.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "harness.h"
#include "recorder/name_dialog_ids.h"
#include "recordings/recording_files.h"
#include "settings/settings_dialog_ids.h"
#include "shared/stored_recordings.h"
#include "shell/control_ids.h"
#include "user_steps.h"

namespace {

using namespace e2e;
using namespace vorsk;

constexpr char kDialog[] = "设置";
constexpr int kOk = 1, kCancel = 2;  // IDOK and IDCANCEL
constexpr char kNameDialog[] = "请输入：";
constexpr int kF13 = 124;

// One key box of the dialog and what to press in it: an xdotool key, or a mouse button clicked with
// the pointer over the box; and the text the box then shows.
struct KeyChoice {
    int box;
    std::string keys;
    int button = 0;
    std::string shown;
};

bool dialogOpen(Session& s) { return !s.inspect(kDialog).empty(); }

::testing::AssertionResult openKeysDialog(Session& s) {
    s.clickControl(kIdSettingsButton);
    if (!waitUntil([&] { return dialogOpen(s); })) return ::testing::AssertionFailure() << "the dialog 设置 did not open";
    return ::testing::AssertionSuccess();
}

// Each choice into its box, in order; waits until the box shows it.
::testing::AssertionResult pressInBoxes(Session& s, const std::vector<KeyChoice>& choices) {
    for (const KeyChoice& c : choices) {
        const auto box = s.control(c.box, kDialog);
        if (!box) return ::testing::AssertionFailure() << "no key box " << c.box;
        s.click(box->centerX(), box->centerY());
        if (c.button) {
            s.run({"xdotool", "click", std::to_string(c.button)});
        } else {
            s.key(c.keys);
        }
        if (!waitUntil([&] { return s.controlText(c.box, kDialog) == c.shown; }))
            return ::testing::AssertionFailure() << "the box " << c.box << " shows \""
                                                 << s.controlText(c.box, kDialog).value_or("(unreadable)")
                                                 << "\", not \"" << c.shown << "\"";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult confirmDialog(Session& s) {
    s.clickControl(kOk, kDialog);
    if (!waitUntil([&] { return !dialogOpen(s); })) return ::testing::AssertionFailure() << "the dialog stayed open";
    return ::testing::AssertionSuccess();
}

// The dialog from the button "设置" to "确定", as a user goes through it.
::testing::AssertionResult chooseKeys(Session& s, const std::vector<KeyChoice>& choices) {
    if (auto opened = openKeysDialog(s); !opened) return opened;
    if (auto pressed = pressInBoxes(s, choices); !pressed) return pressed;
    return confirmDialog(s);
}

std::string text(Session& s, int id) { return s.controlText(id).value_or("(unreadable)"); }

bool captionIs(Session& s, int id, const std::string& expected) {
    return waitUntil([&] { return s.controlText(id) == expected; });
}

bool enterRecordReplayMode(Session& s) {
    s.clickControl(kIdModeRecordReplay);
    return waitUntil([&] { return s.controlIs(kIdRecordingList, [](const ControlInfo& c) { return c.visible; }); });
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int countOf(const Lines& lines, const std::string& prefix) {
    int n = 0;
    for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
}

// Puts the pointer on the probe's window: the clicker clicks where the pointer is.
void pointAtProbe(Session& s) {
    s.run({"xdotool", "mousemove", std::to_string(Probe::kCenterX), std::to_string(Probe::kCenterY)});
}

// Once everything sent so far has arrived, the clicker sends nothing more and has let go of every
// press. F9 is bound to nothing in auto-click mode.
void expectClickerStopped(Probe& probe) {
    ASSERT_TRUE(probe.settle());
    const Lines atStop = probe.injected();
    EXPECT_EQ(heldAfter(atStop), (std::map<std::string, int>{})) << "a button stayed down";
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(probe.settle());
    EXPECT_EQ(probe.injected().size(), atStop.size()) << "clicks still arrive after the stop";
}

TEST(Keys, F6ChosenForTheClickerStartsAndStopsItAndF8NoLonger) {
    Session s;
    ASSERT_TRUE(s.startVorsk());
    Probe probe(s);
    ASSERT_TRUE(probe.ready());
    EXPECT_EQ(text(s, kIdAutoClickToggle), "开始连点（F8键）");

    ASSERT_TRUE(openKeysDialog(s));
    // The dialog opens with the keys in use.
    EXPECT_EQ(s.controlText(kSettingsRecordKeyBoxId, kDialog), "F8键");
    EXPECT_EQ(s.controlText(kSettingsReplayKeyBoxId, kDialog), "F4键");
    EXPECT_EQ(s.controlText(kSettingsAutoClickKeyBoxId, kDialog), "F8键");
    // Before a box has the focus: a blinking caret would make every picture a little different.
    s.screenshotWindow(std::string(VORSK_SOURCE_DIR) + "/build/screenshot-settings.png", kDialog);
    ASSERT_TRUE(pressInBoxes(s, {{kSettingsAutoClickKeyBoxId, "F6", 0, "F6键"}}));
    ASSERT_TRUE(confirmDialog(s));
    EXPECT_TRUE(captionIs(s, kIdAutoClickToggle, "开始连点（F6键）")) << text(s, kIdAutoClickToggle);

    pointAtProbe(s);
    ASSERT_TRUE(probe.settle());
    const std::size_t before = probe.injected().size();
    // F8 starts nothing now. It goes before F6 to the same window: had it started the clicker, the
    // F6 after it would stop it and the caption would never say that it runs.
    s.key("F8");
    ASSERT_TRUE(probe.settle());
    EXPECT_EQ(text(s, kIdAutoClickToggle), "开始连点（F6键）");
    EXPECT_EQ(probe.injected().size(), before) << "F8 clicked";

    s.key("F6");
    ASSERT_TRUE(captionIs(s, kIdAutoClickToggle, "停止连点（F6键）")) << text(s, kIdAutoClickToggle);
    EXPECT_TRUE(waitUntil([&] { return countOf(probe.injected(), "LBUTTONDOWN") >= 10; }));
    s.key("F6");
    ASSERT_TRUE(captionIs(s, kIdAutoClickToggle, "开始连点（F6键）")) << text(s, kIdAutoClickToggle);
    expectClickerStopped(probe);
}

TEST(Keys, CtrlF9ChosenForReplayStartsAnEndlessReplayAndF9WithAnyModifiersStopsIt) {
    Session s;
    // Each pass holds F13 over a pause: a stop lands in the middle of one.
    ASSERT_NO_FATAL_FAILURE(placeRecording(s, "按键回放", {RecordedEvent{0, 2, 256, 0, 0, 0, kF13, 0, 0},
                                                       RecordedEvent{0, 2, 257, 0, 0, 0, kF13, 300, 0}}));
    ASSERT_TRUE(s.startVorsk());
    Probe probe(s);
    ASSERT_TRUE(probe.ready());
    ASSERT_TRUE(enterRecordReplayMode(s));
    ASSERT_TRUE(chooseKeys(s, {{kSettingsReplayKeyBoxId, "ctrl+F9", 0, "Ctrl键 + F9键"}}));
    constexpr char kIdle[] = "开始回放（Ctrl键 + F9键）";
    constexpr char kBusy[] = "停止回放（Ctrl键 + F9键）";
    EXPECT_TRUE(captionIs(s, kIdPlaybackToggle, kIdle)) << text(s, kIdPlaybackToggle);
    s.clickControl(kIdEndlessLoop);
    ASSERT_TRUE(waitUntil([&] { return s.controlIs(kIdPlayCountBox, [](const ControlInfo& b) { return !b.enabled; }); }));
    ASSERT_TRUE(selectFirstRecording(s));

    // The keys that stop it: the chosen one, and F9 with other modifiers or none (the replay may
    // hold modifiers itself). F4 comes first each time: had it started the replay, Ctrl+F9 would
    // stop it again and the caption would never say that it runs.
    for (const char* stop : {"ctrl+F9", "F9", "shift+F9"}) {
        SCOPED_TRACE(stop);
        const int passes = countOf(probe.injected(), "KEYUP 124");
        s.key("F4");
        s.key("ctrl+F9");
        ASSERT_TRUE(captionIs(s, kIdPlaybackToggle, kBusy)) << text(s, kIdPlaybackToggle);
        ASSERT_TRUE(waitUntil([&] {
            const Lines seen = probe.injected();
            return countOf(seen, "KEYUP 124") >= passes + 2 && !seen.empty() && seen.back() == "KEYDOWN 124";
        }));
        s.key(stop);
        ASSERT_TRUE(captionIs(s, kIdPlaybackToggle, kIdle)) << text(s, kIdPlaybackToggle);
        // F9 alone is bound to nothing once the replay has stopped.
        ASSERT_TRUE(probe.settle());
        const Lines atStop = probe.injected();
        EXPECT_EQ(heldAfter(atStop), (std::map<std::string, int>{})) << "a key stayed down";
        ASSERT_TRUE(probe.settle());
        EXPECT_EQ(probe.injected(), atStop) << "the replay went on";
        EXPECT_EQ(text(s, kIdPlaybackToggle), kIdle);
    }
}

// The pointer buttons of the session's display, as `xmodmap -pp` counts them; nullopt when it
// could not tell.
std::optional<int> pointerButtons(Session& s) {
    std::string out;
    std::smatch m;
    if (s.run({"xmodmap", "-pp"}, &out) != 0) return std::nullopt;
    if (!std::regex_search(out, m, std::regex("There are ([0-9]+) pointer buttons"))) return std::nullopt;
    return std::stoi(m[1]);
}

TEST(Keys, TheLowerSideButtonChosenForRecordingRecordsTheKeysAndNotItself) {
    Session s;
    const std::optional<int> buttons = pointerButtons(s);
    if (!buttons) GTEST_SKIP() << "xmodmap -pp could not count the test display's pointer buttons";
    if (*buttons < 9)
        GTEST_SKIP() << "the test display's pointer has " << *buttons << " buttons; the side buttons are 8 and 9";
    ASSERT_TRUE(s.startVorsk());
    ASSERT_TRUE(enterRecordReplayMode(s));
    ASSERT_TRUE(chooseKeys(s, {{kSettingsRecordKeyBoxId, "", 8, "下侧键"}}));
    constexpr char kIdle[] = "开始录制（下侧键）";
    constexpr char kRecording[] = "停止录制（下侧键）";
    EXPECT_TRUE(captionIs(s, kIdRecordToggle, kIdle)) << text(s, kIdRecordToggle);

    // The button is pressed over a plain label of Vorsk's window: the display hands it to Wine
    // only over one of its windows.
    const auto label = s.control(kIdLabelBase + 5);
    ASSERT_TRUE(label);
    s.run({"xdotool", "mousemove", std::to_string(label->centerX()), std::to_string(label->centerY())});
    s.run({"xdotool", "click", "8"});
    ASSERT_TRUE(captionIs(s, kIdRecordToggle, kRecording)) << text(s, kIdRecordToggle);
    s.key("a");
    s.key("b");
    s.run({"xdotool", "click", "8"});
    ASSERT_TRUE(waitUntil([&] { return !s.inspect(kNameDialog).empty(); }));
    EXPECT_EQ(text(s, kIdRecordToggle), kIdle);
    s.typeText("side take");
    s.key("Return");
    ASSERT_TRUE(waitUntil([&] { return vorsk::testing::storedRows(s.runDir() + "/luzhi.edb").size() == 1; }));

    const EventList events = vorsk::testing::storedEvents(s.runDir() + "/config/side take.EDB");
    std::vector<std::string> keys, all;
    for (const auto& e : events) {
        all.push_back(std::to_string(e.eventType) + " k" + std::to_string(e.keyCode));
        if (e.source == 2) keys.push_back(all.back());
        EXPECT_TRUE(e.eventType != 523 && e.eventType != 524) << "a side button's press or release was recorded";
    }
    SCOPED_TRACE(::testing::PrintToString(all));
    EXPECT_EQ(keys, (std::vector<std::string>{"256 k65", "257 k65", "256 k66", "257 k66"}));
}

TEST(Keys, AKeyAnotherProgramHoldsIsRefusedBesideItsBox) {
    Session s;
    ASSERT_TRUE(s.startVorsk());
    ASSERT_TRUE(openKeysDialog(s));
    ASSERT_TRUE(pressInBoxes(s, {{kSettingsAutoClickKeyBoxId, "ctrl+F11", 0, "Ctrl键 + F11键"}}));

    // Another program takes the key while the dialog is open (once held, its presses would go to
    // that program and never reach the box).
    constexpr char kHolderFile[] = "holder.txt";
    const std::string holderFile = s.runDir() + "/" + kHolderFile;
    s.startProgram(s.winBuildFile("tests/e2e/tools/vorsk_hotkey_holder.exe"), {kHolderFile, "ctrl", "122"});
    ASSERT_TRUE(waitUntil([&] { return fileText(holderFile) == "held\n"; })) << fileText(holderFile);

    s.clickControl(kOk, kDialog);
    EXPECT_TRUE(waitUntil([&] {
        return s.controlText(kSettingsAutoClickReasonId, kDialog) == "该按键已被其他程序占用：Ctrl键 + F11键";
    })) << s.controlText(kSettingsAutoClickReasonId, kDialog).value_or("(no dialog)");
    EXPECT_TRUE(dialogOpen(s));
    EXPECT_EQ(s.controlText(kSettingsRecordReasonId, kDialog), "");
    EXPECT_EQ(s.controlText(kSettingsReplayReasonId, kDialog), "");
    EXPECT_EQ(text(s, kIdAutoClickToggle), "开始连点（F8键）");

    // Once the other program lets it go, the same key is taken.
    std::remove(holderFile.c_str());
    ASSERT_TRUE(waitUntil([&] { return fileText(holderFile) == "released\n"; })) << fileText(holderFile);
    ASSERT_TRUE(confirmDialog(s));
    EXPECT_TRUE(captionIs(s, kIdAutoClickToggle, "开始连点（Ctrl键 + F11键）")) << text(s, kIdAutoClickToggle);
}

TEST(Keys, ChosenKeysAreInVorskIniAndWorkAfterARestart) {
    Session s;
    ASSERT_TRUE(s.startVorsk());
    const std::vector<KeyChoice> choices{
        {kSettingsRecordKeyBoxId, "shift+F7", 0, "Shift键 + F7键"},
        {kSettingsReplayKeyBoxId, "ctrl+F9", 0, "Ctrl键 + F9键"},
        {kSettingsAutoClickKeyBoxId, "F6", 0, "F6键"},
    };
    ASSERT_TRUE(chooseKeys(s, choices));
    ASSERT_TRUE(captionIs(s, kIdAutoClickToggle, "开始连点（F6键）")) << text(s, kIdAutoClickToggle);
    s.closeWindow();
    ASSERT_EQ(s.waitForVorskExit(), std::optional<int>(0));

    const std::string keys =
        "\r\n[Keys]\r\nRecord=118\r\nRecordModifiers=Shift\r\nReplay=120\r\nReplayModifiers=Ctrl\r\n"
        "AutoClick=117\r\nAutoClickModifiers=\r\n";
    EXPECT_NE(fileText(s.runDir() + "/Vorsk.ini").find(keys), std::string::npos) << fileText(s.runDir() + "/Vorsk.ini");

    ASSERT_TRUE(s.startVorsk());
    Probe probe(s);
    ASSERT_TRUE(probe.ready());
    EXPECT_EQ(text(s, kIdAutoClickToggle), "开始连点（F6键）");
    EXPECT_EQ(text(s, kIdRecordToggle), "开始录制（Shift键 + F7键）");
    EXPECT_EQ(text(s, kIdPlaybackToggle), "开始回放（Ctrl键 + F9键）");
    ASSERT_TRUE(openKeysDialog(s));
    for (const KeyChoice& c : choices) EXPECT_EQ(s.controlText(c.box, kDialog), c.shown);
    s.clickControl(kCancel, kDialog);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(s); }));

    // The clicker's key.
    pointAtProbe(s);
    s.key("F6");
    ASSERT_TRUE(captionIs(s, kIdAutoClickToggle, "停止连点（F6键）")) << text(s, kIdAutoClickToggle);
    EXPECT_TRUE(waitUntil([&] { return countOf(probe.injected(), "LBUTTONDOWN") >= 10; }));
    s.key("F6");
    ASSERT_TRUE(captionIs(s, kIdAutoClickToggle, "开始连点（F6键）")) << text(s, kIdAutoClickToggle);
    expectClickerStopped(probe);

    // The record key.
    ASSERT_TRUE(enterRecordReplayMode(s));
    s.key("shift+F7");
    ASSERT_TRUE(captionIs(s, kIdRecordToggle, "停止录制（Shift键 + F7键）")) << text(s, kIdRecordToggle);
    s.key("shift+F7");
    ASSERT_TRUE(waitUntil([&] { return !s.inspect(kNameDialog).empty(); }));
    EXPECT_EQ(text(s, kIdRecordToggle), "开始录制（Shift键 + F7键）");
    s.key("Escape");
    ASSERT_TRUE(waitUntil([&] { return s.inspect(kNameDialog).empty(); }));

    // Written again at exit (the mode changed), the keys as they were read.
    s.closeWindow();
    ASSERT_EQ(s.waitForVorskExit(), std::optional<int>(0));
    EXPECT_NE(fileText(s.runDir() + "/Vorsk.ini").find(keys), std::string::npos) << fileText(s.runDir() + "/Vorsk.ini");
}

}  // namespace
