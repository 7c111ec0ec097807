// The auto-clicker as a user drives it: F8 and the page's options, with the outside probe counting
// the clicks and key strokes its own window receives.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "shell/control_ids.h"
#include "user_steps.h"

namespace {

using namespace e2e;
using namespace vorsk;

constexpr char kStart[] = "开始连点（F8键）";
constexpr char kStop[] = "停止连点（F8键）";

// The probe's window, away from Vorsk's, and what it has logged.
class Probe {
public:
    static constexpr int kX = 560, kY = 420, kWidth = 320, kHeight = 240;

    explicit Probe(Session& s) : s_(s), log_(s.runDir() + "/probe.log") {
        s_.startProgram(s_.winBuildFile("bench/vorsk_probe.exe"),
                        {"probe.log", "--rect", std::to_string(kX), std::to_string(kY), std::to_string(kWidth),
                         std::to_string(kHeight)});
        ready_ = waitUntil([&] { return lines().size() > 0 && lines().front().find(" ready") != std::string::npos; });
    }
    bool ready() const { return ready_; }

    // Gives the probe the keyboard focus and puts the cursor on it, as a user would.
    void focus() {
        s_.activate("VorskProbe");
        s_.run({"xdotool", "mousemove", std::to_string(kX + kWidth / 2), std::to_string(kY + kHeight / 2)});
    }

    std::vector<std::string> lines() const {
        std::ifstream in(log_);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // The logged messages as "NAME wParam", in order.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& line : lines()) {
            std::istringstream f(line);
            std::string stamp, kind, name, wParam;
            if (f >> stamp >> kind >> name >> wParam && kind == "msg") out.push_back(name + " " + wParam);
        }
        return out;
    }
    int count(const std::string& nameAndWParamPrefix) const {
        int n = 0;
        for (const auto& m : messages()) n += m.rfind(nameAndWParamPrefix, 0) == 0;
        return n;
    }
    std::map<std::string, int> countsByName() const {
        std::map<std::string, int> counts;
        for (const auto& m : messages()) ++counts[m.substr(0, m.find(' '))];
        return counts;
    }

    // Every input sent before it has reached the probe once this returns true: a key struck with
    // xdotool queues behind it. F9 is bound to nothing.
    bool settle() {
        const int before = count("KEYUP 120");
        s_.key("F9");
        return waitUntil([&] { return count("KEYUP 120") > before; });
    }

private:
    Session& s_;
    std::string log_;
    bool ready_ = false;
};

std::string caption(Session& s) {
    const auto c = s.control(kIdAutoClickToggle);
    return c ? c->text : "";
}

// F8 while the probe has the focus; waits until the caption says `expected`.
bool pressF8(Session& s, const char* expected) {
    s.key("F8");
    return waitUntil([&] { return caption(s) == expected; });
}

// Stopped means: once all input sent so far has arrived, nothing more comes.
void expectStopped(Probe& probe, const std::string& what) {
    probe.focus();  // a click that landed elsewhere before the stop may have taken the focus
    ASSERT_TRUE(probe.settle());
    const auto before = probe.countsByName();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(probe.settle());
    auto after = probe.countsByName();
    after["KEYDOWN"] -= 3;
    after["KEYUP"] -= 3;
    EXPECT_EQ(after, before) << what << ": input still arrives after the stop";
}

// Clicks a control of Vorsk's window and waits until that window is the active one, so that keys
// struck next reach it and not the window that had the focus before.
bool clickInVorsk(Session& s, int id) {
    s.clickControl(id);
    return waitUntil([&] {
        std::string name;
        s.run({"xdotool", "getactivewindow", "getwindowname"}, &name);
        return name.rfind(kMainWindowTitle, 0) == 0;
    });
}

// Replaces the interval box's text by typing, as a user would, and waits until the box shows it;
// what the box shows.
std::string typeInterval(Session& s, const std::string& text) {
    if (!clickInVorsk(s, kIdIntervalBox)) return "(Vorsk's window did not become active)";
    s.key("ctrl+a");
    s.key("BackSpace");
    // xdotool would take a text that begins with "-" for an option of its own.
    if (!text.empty() && text.front() == '-') {
        s.key("minus");
        s.typeText(text.substr(1));
    } else {
        s.typeText(text);
    }
    std::string shown;
    waitUntil([&] { return (shown = s.controlText(kIdIntervalBox).value_or("")) == text; });
    return shown;
}

class AutoClickE2E : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.startVorsk());
        ASSERT_TRUE(probe.ready());
    }
    Session s;
    Probe probe{s};
};

TEST_F(AutoClickE2E, F8StartsAndStopsEachMouseButton) {
    struct Case { int option; const char* down; const char* up; };
    const Case cases[] = {
        {kIdLeftButton, "LBUTTONDOWN", "LBUTTONUP"},  // the default option, 0.01 s
        {kIdMiddleButton, "MBUTTONDOWN", "MBUTTONUP"},
        {kIdRightButton, "RBUTTONDOWN", "RBUTTONUP"},
    };
    EXPECT_EQ(caption(s), kStart);
    for (const auto& c : cases) {
        s.clickControl(c.option);
        ASSERT_TRUE(waitUntil([&] { return s.controlIs(c.option, [](const ControlInfo& b) { return b.checked == 1; }); })) << c.down;
        probe.focus();
        ASSERT_TRUE(probe.settle());
        auto before = probe.countsByName();
        ASSERT_TRUE(pressF8(s, kStop)) << c.down;
        EXPECT_TRUE(waitUntil([&] { return probe.count(c.down) >= before[c.down] + 10; })) << c.down;
        ASSERT_TRUE(pressF8(s, kStart)) << c.down;
        expectStopped(probe, c.down);
        // Only the chosen button was clicked, each press released.
        auto after = probe.countsByName();
        EXPECT_EQ(after[c.up] - before[c.up], after[c.down] - before[c.down]) << c.down;
        for (const char* other : {"LBUTTONDOWN", "MBUTTONDOWN", "RBUTTONDOWN"}) {
            if (std::string(other) == c.down) continue;
            EXPECT_EQ(after[other], before[other]) << c.down << " / " << other;
        }
    }
}

TEST_F(AutoClickE2E, KeyboardModeStrikesTheCapturedKeys) {
    // Wine hands a combination's events to its server one by one, so an F8 struck meanwhile may
    // come with Ctrl or Shift held: F8 with modifiers stops a running clicker as well.
    struct Case { const char* press; const char* boxText; std::vector<std::string> stroke; };
    const Case cases[] = {
        {"a", "A键", {"KEYDOWN 65", "KEYUP 65"}},
        {"ctrl+shift+a", "Ctrl键 + Shift键 + A键",
         {"KEYDOWN 17", "KEYDOWN 16", "KEYDOWN 65", "KEYUP 65", "KEYUP 16", "KEYUP 17"}},
    };
    s.clickControl(kIdKeyboardOption);
    for (const auto& c : cases) {
        ASSERT_TRUE(clickInVorsk(s, kIdKeyBox));
        s.key(c.press);
        ASSERT_TRUE(waitUntil([&] { return s.controlText(kIdKeyBox) == c.boxText; })) << c.press;
        probe.focus();
        ASSERT_TRUE(probe.settle());
        const std::size_t from = probe.messages().size();
        ASSERT_TRUE(pressF8(s, kStop)) << c.press;
        EXPECT_TRUE(waitUntil([&] { return probe.count(c.stroke.front()) >= 10; })) << c.press;
        ASSERT_TRUE(pressF8(s, kStart)) << c.press;
        expectStopped(probe, c.press);

        // Between the start and the stop the probe saw whole strokes of these keys, in order; F8
        // and the F9 marks are the only other keys.
        std::vector<std::string> seen;
        const auto all = probe.messages();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].find(" 119") == std::string::npos && all[i].find(" 120") == std::string::npos)
                seen.push_back(all[i]);
        ASSERT_GE(seen.size(), 10 * c.stroke.size()) << c.press;
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], c.stroke[i % c.stroke.size()]) << c.press << " at " << i;
    }
}

// Keyboard mode, so that no click lands on Vorsk's window while its mode buttons are used: its
// strokes go to whichever window has the focus, and the probe counts those it gets.
TEST_F(AutoClickE2E, RecordReplayModeTakesF8WithoutStoppingIt) {
    s.clickControl(kIdKeyboardOption);
    ASSERT_TRUE(clickInVorsk(s, kIdKeyBox));
    s.key("a");
    ASSERT_TRUE(waitUntil([&] { return s.controlText(kIdKeyBox) == "A键"; }));
    probe.focus();
    ASSERT_TRUE(pressF8(s, kStop));
    ASSERT_TRUE(waitUntil([&] { return probe.count("KEYDOWN 65") >= 5; }));

    s.clickControl(kIdModeRecordReplay);
    ASSERT_TRUE(waitUntil([&] { return s.controlIs(kIdRecordToggle, [](const ControlInfo& b) { return b.visible; }); }));
    probe.focus();
    s.key("F8");  // now the recorder's key
    ASSERT_TRUE(probe.settle());
    const int strokes = probe.count("KEYDOWN 65");
    EXPECT_TRUE(waitUntil([&] { return probe.count("KEYDOWN 65") >= strokes + 10; })) << "stopped by F8";
    EXPECT_EQ(caption(s), kStop);

    // Back in auto-click mode, F8 is the auto-clicker's again.
    s.clickControl(kIdModeAutoClick);
    ASSERT_TRUE(waitUntil([&] { return s.controlIs(kIdLeftButton, [](const ControlInfo& b) { return b.visible; }); }));
    probe.focus();
    ASSERT_TRUE(pressF8(s, kStart));
    expectStopped(probe, "F8 back in auto-click mode");
}

TEST_F(AutoClickE2E, BadIntervalsStartNothingAndClosingWhileClickingExitsCleanly) {
    for (const char* text : {"0", "-1"}) {
        ASSERT_EQ(typeInterval(s, text), text);
        probe.focus();
        ASSERT_TRUE(probe.settle());
        const int before = probe.count("LBUTTONDOWN");
        // Nothing runs, so nothing says it does: the caption stays and the notice tells why.
        s.key("F8");
        ASSERT_TRUE(waitUntil([&] { return boxShows(s, "友情提醒", "间隔时间不能小于0.001秒"); })) << text;
        EXPECT_EQ(caption(s), kStart) << text;
        // It closes by itself; nothing was clicked meanwhile or after.
        ASSERT_TRUE(waitUntil([&] { return s.inspect("友情提醒").empty(); })) << text;
        probe.focus();
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(probe.settle());
        EXPECT_EQ(probe.count("LBUTTONDOWN"), before) << text;
        EXPECT_EQ(caption(s), kStart) << text;
    }

    ASSERT_EQ(typeInterval(s, "0.01"), "0.01");
    probe.focus();
    ASSERT_TRUE(pressF8(s, kStop));
    ASSERT_TRUE(waitUntil([&] { return probe.count("LBUTTONDOWN") >= 5; }));
    // The clicks go on while the window is closed: they land on a plain label of Vorsk's own, so
    // that none of them can take the focus from Vorsk before Alt+F4 reaches it (a click on the
    // probe or on the desktop could).
    const auto label = s.control(kIdLabelBase + 1);
    ASSERT_TRUE(label);
    s.run({"xdotool", "mousemove", std::to_string(label->centerX()), std::to_string(label->centerY())});
    s.closeWindow();
    EXPECT_EQ(s.waitForVorskExit(), std::optional<int>(0));
}

}  // namespace
