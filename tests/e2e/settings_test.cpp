// The user's options kept in Vorsk.ini beside the executable: changed, closed and found again as
// left; a damaged file set aside with a notice; a window position on no monitor ignored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "harness.h"
#include "shell/control_ids.h"

namespace {

using namespace e2e;
using namespace vorsk;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Replaces a box's text as a user does: click, delete what is there, type.
void retype(Session& s, int id, const std::string& text) {
    s.clickControl(id);
    s.key("End");
    for (int i = 0; i < 8; ++i) s.key("BackSpace");
    s.typeText(text);
}

bool checked(Session& s, int id) {
    return s.controlIs(id, [](const ControlInfo& c) { return c.checked == 1; });
}

bool noticeStartsWith(Session& s, const std::string& prefix) {
    for (const auto& c : s.inspect("友情提醒"))
        if (c.text.rfind(prefix, 0) == 0) return true;
    return false;
}

TEST(Settings, WhatTheUserLeftIsThereAfterARestart) {
    Session s;
    ASSERT_TRUE(s.startVorsk());
    retype(s, kIdIntervalBox, "0.25");
    s.clickControl(kIdMiddleButton);
    s.clickControl(kIdModeRecordReplay);
    ASSERT_TRUE(waitUntil([&] { return s.controlIs(kIdPlayCountBox, [](const ControlInfo& c) { return c.visible; }); }));
    retype(s, kIdPlayCountBox, "3");
    s.clickControl(kIdRandomExtra);
    retype(s, kIdRandomMinBox, "0.2");
    retype(s, kIdRandomMaxBox, "0.40");
    ASSERT_TRUE(waitUntil([&] { return s.controlText(kIdRandomMaxBox) == "0.40"; }));
    s.closeWindow();
    ASSERT_EQ(s.waitForVorskExit(), std::optional<int>(0));

    const std::string ini = fileText(s.runDir() + "/Vorsk.ini");
    ASSERT_EQ(ini.rfind("\xEF\xBB\xBF", 0), 0u) << ini;
    EXPECT_NE(ini.find("\r\n[General]\r\nMode=record\r\n"), std::string::npos) << ini;

    ASSERT_TRUE(s.startVorsk());
    // It opens in the mode it was left in, every option as it was.
    EXPECT_TRUE(waitUntil([&] { return s.controlIs(kIdPlayCountBox, [](const ControlInfo& c) { return c.visible; }); }));
    EXPECT_EQ(s.controlText(kIdPlayCountBox), "3");
    EXPECT_TRUE(checked(s, kIdRandomExtra));
    EXPECT_FALSE(checked(s, kIdEndlessLoop));
    EXPECT_EQ(s.controlText(kIdRandomMinBox), "0.2");
    EXPECT_EQ(s.controlText(kIdRandomMaxBox), "0.40");
    EXPECT_EQ(s.controlText(kIdIntervalBox), "0.25");
    EXPECT_TRUE(checked(s, kIdMiddleButton));
    EXPECT_FALSE(checked(s, kIdLeftButton));
    EXPECT_EQ(s.controlText(kIdPlaybackToggle), "开始回放（F4键）");
    s.closeWindow();
    ASSERT_EQ(s.waitForVorskExit(), std::optional<int>(0));
    EXPECT_EQ(fileText(s.runDir() + "/Vorsk.ini"), ini) << "nothing changed, nothing rewritten differently";
}

// Bytes that are no text: the file is set aside as Vorsk.ini.bad, the notice says so once, and the
// window starts with the defaults.
TEST(Settings, ADamagedFileIsSetAsideWithANotice) {
    Session s;
    const std::string damaged("[General]\r\nMode=record\r\n\x80\xFF\x00junk", 30);
    writeFile(s.runDir() + "/Vorsk.ini", damaged);
    ASSERT_TRUE(s.launchVorsk());
    ASSERT_TRUE(waitUntil([&] { return noticeStartsWith(s, "设置文件已损坏，已恢复默认设置"); }, 30s));
    EXPECT_EQ(fileText(s.runDir() + "/Vorsk.ini.bad"), damaged);
    EXPECT_FALSE(std::filesystem::exists(s.runDir() + "/Vorsk.ini"));
    ASSERT_TRUE(waitUntil([&] { return s.inspect("友情提醒").empty(); }));
    EXPECT_TRUE(checked(s, kIdLeftButton));
    EXPECT_EQ(s.controlText(kIdIntervalBox), "0.01");
    s.closeWindow();
    ASSERT_EQ(s.waitForVorskExit(), std::optional<int>(0));
    EXPECT_FALSE(std::filesystem::exists(s.runDir() + "/Vorsk.ini")) << "the defaults need no file";
}

// The window goes back where it was only when its title bar lies on a monitor now.
TEST(Settings, AWindowPositionOnNoMonitorOpensAtFiftyFifty) {
    struct Case {
        int x, y;
        int expectedX, expectedY;
    };
    for (const Case c : {Case{5000, 300, 50, 50}, Case{200, 150, 200, 150}}) {
        Session s;
        writeFile(s.runDir() + "/Vorsk.ini",
                  "[Window]\r\nX=" + std::to_string(c.x) + "\r\nY=" + std::to_string(c.y) + "\r\n");
        ASSERT_TRUE(s.startVorsk());
        const auto all = s.inspect();
        ASSERT_FALSE(all.empty());
        // The first entry is the client area: the frame's left border and the title bar lie
        // before it.
        EXPECT_GE(all.front().left, c.expectedX) << c.x;
        EXPECT_LE(all.front().left, c.expectedX + 16) << c.x;
        EXPECT_GE(all.front().top, c.expectedY) << c.x;
        EXPECT_LE(all.front().top, c.expectedY + 60) << c.x;
        s.closeWindow();
        ASSERT_EQ(s.waitForVorskExit(), std::optional<int>(0));
    }
}

}  // namespace
