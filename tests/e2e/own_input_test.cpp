// Input Vorsk sends itself makes it do nothing, and what the user did is kept: a replay's own
// Ctrl+F4, side button and Alt+F4 reach the window they were recorded for and the replay plays
// to its end; the clicker's F8 presses, struck while a recording runs in the other mode, stay in
// that recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "user_steps.h"
#include "shell/control_ids.h"

namespace {

using namespace e2e;
using namespace vorsk;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The probe window's own messages, as "KEYDOWN 115", "XBUTTONDOWN", "SYSKEYDOWN 115".
Lines messagesReceived(const Probe& probe) {
    Lines out;
    for (const auto& line : probe.lines()) {
        std::istringstream f(line);
        std::string stamp, kind, name, data;
        if (!(f >> stamp >> kind >> name >> data) || kind != "msg") continue;
        out.push_back(name.find("KEY") != std::string::npos ? name + " " + data : name);
    }
    return out;
}

bool contains(const Lines& lines, const Lines& wanted) {
    auto at = lines.begin();
    for (const auto& w : wanted) {
        at = std::find(at, lines.end(), w);
        if (at == lines.end()) return false;
        ++at;
    }
    return true;
}

TEST(OwnInput, AReplaysCtrlF4SideButtonAndAltF4ReachTheWindowAndTheReplayEnds) {
    Session s;
    Probe probe(s);
    ASSERT_TRUE(probe.ready());
    const std::string x = std::to_string(Probe::kCenterX), y = std::to_string(Probe::kCenterY);
    // A click into the probe, Ctrl+F4, the lower side button, Alt+F4; 50 ms apart.
    const std::vector<std::string> rows{
        "1,512," + x + "," + y + ",0", "1,513,0,0,0", "1,514,0,0,0",
        "2,256,17,0,0", "2,256,115,0,0", "2,257,115,0,0", "2,257,17,0,0",
        "1,523,0,0,65536", "1,524,0,0,65536",
        "2,260,18,0,0", "2,260,115,0,0", "2,261,115,0,0", "2,257,18,0,0",
    };
    {
        std::ofstream csv(s.runDir() + "/关窗口.csv", std::ios::binary);
        csv << "Vorsk 录制文件,1\r\n"
               "来源,事件类型,横坐标,纵坐标,滚动距离,按键键名,等待时间（毫秒）,来源代码,事件类型代码,键代码,mouseData\r\n";
        for (const auto& row : rows) {
            std::istringstream f(row);
            std::string source, type, a, b, data;
            std::getline(f, source, ',');
            std::getline(f, type, ',');
            std::getline(f, a, ',');
            std::getline(f, b, ',');
            std::getline(f, data, ',');
            const bool mouse = source == "1";
            // Readable columns left empty, as bulk editing may leave them.
            csv << ",," << (mouse ? a : "0") << "," << (mouse ? b : "0") << ",0,,50," << source << "," << type << ","
                << (mouse ? "0" : a) << "," << data << "\r\n";
        }
    }
    ASSERT_TRUE(s.launchVorsk({"/import", "关窗口.csv"}));
    ASSERT_EQ(s.waitForVorskExit(30s), std::optional<int>(0));
    ASSERT_TRUE(s.activate("VorskProbe"));
    ASSERT_TRUE(s.launchVorsk({"/play", "关窗口"}));
    EXPECT_EQ(s.waitForVorskExit(60s), std::optional<int>(0)) << "the replay did not play to its end";
    const Lines received = messagesReceived(probe);
    EXPECT_TRUE(contains(received, {"LBUTTONDOWN", "KEYDOWN 17", "KEYDOWN 115", "KEYUP 115", "XBUTTONDOWN",
                                    "XBUTTONUP", "SYSKEYDOWN 18", "SYSKEYDOWN 115"}))
        << ::testing::PrintToString(received);
    // Alt+F4 closed it.
    EXPECT_TRUE(waitUntil([&] { return s.inspect("VorskProbe").empty(); }));
}

std::string caption(Session& s, int id) {
    const auto c = s.control(id);
    return c ? c->text : std::string();
}

// The key presses of an exported recording, in order: the key codes of its 256 rows.
std::vector<int> keyPresses(const std::string& csv) {
    std::vector<int> out;
    std::istringstream lines(csv);
    std::string line;
    for (int n = 0; std::getline(lines, line); ++n) {
        if (n < 2) continue;
        std::vector<std::string> cells;
        std::istringstream f(line);
        for (std::string cell; std::getline(f, cell, ',');) cells.push_back(cell);
        if (cells.size() >= 10 && cells[7] == "2" && cells[8] == "256") out.push_back(std::stoi(cells[9]));
    }
    return out;
}

TEST(OwnInput, TheClickersF8InTheOtherModeStaysInTheRecording) {
    Session s;
    ASSERT_TRUE(s.startVorsk());
    // An interval that clicks nothing while the test runs.
    s.clickControl(kIdIntervalBox);
    s.key("ctrl+a");
    s.key("BackSpace");
    s.typeText("100");
    ASSERT_TRUE(waitUntil([&] { return s.controlText(kIdIntervalBox) == std::optional<std::string>("100"); }));
    s.clickControl(kIdModeRecordReplay);
    ASSERT_TRUE(waitUntil([&] { return caption(s, kIdRecordToggle) == "开始录制（F8键）"; }));
    s.key("F8");
    ASSERT_TRUE(waitUntil([&] { return caption(s, kIdRecordToggle) == "停止录制（F8键）"; }));
    s.key("a");
    s.clickControl(kIdModeAutoClick);
    s.key("F8");
    ASSERT_TRUE(waitUntil([&] { return caption(s, kIdAutoClickToggle) == "停止连点（F8键）"; }));
    s.key("F8");
    ASSERT_TRUE(waitUntil([&] { return caption(s, kIdAutoClickToggle) == "开始连点（F8键）"; }));
    s.clickControl(kIdModeRecordReplay);
    s.key("b");
    s.key("F8");
    ASSERT_TRUE(waitUntil([&] { return !s.inspect("请输入：").empty(); }));
    s.typeText("mode switch");
    s.key("Return");
    ASSERT_TRUE(waitUntil([&] {
        const auto rows = s.listRows(kIdRecordingList);
        return rows && rows->size() == 1;
    }));
    s.closeWindow();
    ASSERT_EQ(s.waitForVorskExit(), std::optional<int>(0));
    ASSERT_TRUE(s.launchVorsk({"/export", "mode switch", "mode switch.csv"}));
    ASSERT_EQ(s.waitForVorskExit(30s), std::optional<int>(0));
    // 'A', the clicker's start and stop, 'B'; the stopping F8 is left out.
    EXPECT_EQ(keyPresses(fileText(s.runDir() + "/mode switch.csv")), (std::vector<int>{'A', 0x77, 0x77, 'B'}));
}

}  // namespace
