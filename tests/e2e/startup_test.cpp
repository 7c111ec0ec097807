/*
 * End-to-end checks of the program's first start, run through the Session harness: each test
 * starts its own run, reads the window tree with inspect, and asserts which controls show, their
 * texts, and that every sized control lies inside the client area. Other tests switch between the
 * two mode pages and expect exit code 0 on close, start with a regular file already named config,
 * and set the display to 144 DPI through wine reg before starting. The startVorsk call must
 * succeed before any inspect or click.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "harness.h"
#include "shell/control_ids.h"

namespace {

using namespace e2e;
using namespace vorsk;

// Both helpers go through stat, so a missing path gives false rather than an error.
bool isDirectory(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool isRegularFile(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool visible(Session& s, int id) {
    const auto c = s.control(id);
    return c && c->visible;
}

TEST(Startup, FirstStartCreatesStorageAndShowsAutoClickPage) {
    Session s;
    ASSERT_TRUE(s.startVorsk());
    EXPECT_TRUE(waitUntil([&] { return isDirectory(s.runDir() + "/config"); }));
    const auto all = s.inspect();
    ASSERT_FALSE(all.empty());
    // Searches the one snapshot taken above and returns a copy. An absent id yields a
    // value-initialized ControlInfo instead of failing, so only the expectations below report it.
    auto find = [&](int id) {
        for (const auto& c : all)
            if (c.id == id) return c;
        return ControlInfo{};
    };
    EXPECT_TRUE(find(kIdLeftButton).visible);
    EXPECT_EQ(find(kIdLeftButton).checked, 1);
    EXPECT_EQ(find(kIdAutoClickToggle).text, "开始连点（F8键）");
    EXPECT_EQ(find(kIdIntervalBox).text, "0.01");
    EXPECT_FALSE(find(kIdRecordingList).visible);
    EXPECT_FALSE(find(kIdRecordToggle).visible);
    // The client area holds the whole layout.
    const ControlInfo& client = all.front();
    for (const auto& c : all) {
        // Skips the client area itself by comparing addresses, and skips zero-width entries, which
        // have no extent to check.
        if (&c == &all.front() || c.width == 0) continue;
        EXPECT_LE(c.left + c.width, client.left + client.width) << c.text;
        EXPECT_LE(c.top + c.height, client.top + client.height) << c.text;
    }
    s.screenshotWindow(std::string(VORSK_SOURCE_DIR) + "/build/screenshot-page0.png");
}

TEST(Startup, ModeButtonsSwitchPagesAndClosingExitsWithZero) {
    Session s;
    ASSERT_TRUE(s.startVorsk());
    s.clickControl(kIdModeRecordReplay);
    EXPECT_TRUE(waitUntil([&] { return visible(s, kIdRecordingList); }));
    EXPECT_FALSE(visible(s, kIdLeftButton));
    // The window took the click, so no notice is up; and none comes later (one shows only at start).
    EXPECT_TRUE(s.inspect("友情提醒").empty());
    EXPECT_EQ(s.controlText(kIdPlaybackToggle), "开始回放（F4键）");
    s.screenshotWindow(std::string(VORSK_SOURCE_DIR) + "/build/screenshot-page1.png");
    s.clickControl(kIdModeRecordReplay);  // twice: nothing changes
    EXPECT_TRUE(visible(s, kIdRecordingList));
    s.clickControl(kIdModeAutoClick);
    EXPECT_TRUE(waitUntil([&] { return visible(s, kIdLeftButton); }));
    EXPECT_FALSE(visible(s, kIdRecordingList));

    s.closeWindow();
    EXPECT_EQ(s.waitForVorskExit(), std::optional<int>(0));
}

TEST(Startup, AFileNamedConfigCountsAsExisting) {
    Session s;
    { std::ofstream(s.runDir() + "/config") << "not a directory"; }
    ASSERT_TRUE(s.startVorsk());
    EXPECT_TRUE(isRegularFile(s.runDir() + "/config"));
    s.closeWindow();
    EXPECT_EQ(s.waitForVorskExit(), std::optional<int>(0));
}

}  // namespace

namespace {

// The registry value is written before startVorsk so that the program reads it at start. 144 is
// 1.5 times 96, so the 120 by 32 toggle should measure 180 by 48.
TEST(Startup, LayoutScalesWithTheDisplayDpi) {
    Session s;
    ASSERT_EQ(s.run({"wine", "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                     "144", "/f"}),
              0);
    ASSERT_TRUE(s.startVorsk());
    const auto all = s.inspect();
    ASSERT_FALSE(all.empty());
    const ControlInfo& client = all.front();
    for (const auto& c : all) {
        if (c.id == kIdAutoClickToggle) {
            EXPECT_EQ(c.width, 180);  // 120 at 96 DPI
            EXPECT_EQ(c.height, 48);
        }
        if (&c == &all.front() || c.width == 0) continue;
        EXPECT_LE(c.left + c.width, client.left + client.width) << c.text;
        EXPECT_LE(c.top + c.height, client.top + client.height) << c.text;
    }
    s.screenshotWindow(std::string(VORSK_SOURCE_DIR) + "/build/screenshot-144dpi.png");
}

}  // namespace
