// The editor as a user drives it: a recording opened from the recording menu, a wait changed, a key
// event added, a row deleted, the window closed; the recording file then holds the edited events,
// and a replay sends exactly them to an outside window.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "editor/editor_ids.h"
#include "harness.h"
#include "shared/status_assertions.h"
#include "shared/stored_recordings.h"
#include "user_steps.h"
#include "recordings/recording_files.h"
#include "shell/control_ids.h"

namespace {

using namespace e2e;
using namespace vorsk;

const std::string kName = "录制编辑";
const std::string kEditorTitle = "编辑录制文件_" + kName;

// Where the replayed clicks land: inside the outside probe's window, clear of Vorsk's windows.
constexpr int kProbeLeft = 800, kProbeTop = 450, kClickX = 900, kClickY = 600;

// The input messages the probe's window received, as "NAME wParam x y", in order.
std::vector<std::string> probeMessages(const std::string& logFile) {
    std::vector<std::string> out;
    std::ifstream in(logFile);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string stamp, kind, name, wParam, x, y;
        if (words >> stamp >> kind >> name >> wParam >> x >> y && kind == "msg")
            out.push_back(name + " " + wParam + " " + x + " " + y);
    }
    return out;
}

std::vector<std::string> column(const std::vector<ListRow>& rows, int col) {
    std::vector<std::string> out;
    for (const ListRow& r : rows) out.push_back(r.cells.size() > static_cast<std::size_t>(col) ? r.cells[col] : "");
    return out;
}

class EditorScenario : public ::testing::Test {
protected:
    Session s;

    std::vector<ListRow> rows(int id, const std::string& title) {
        auto r = s.listRows(id, title);
        return r ? *r : std::vector<ListRow>{};
    }
    // Right-clicks at (x, y) and picks item `index` of the popup menu that opens.
    void menuItem(int x, int y, int index, int itemCount) { ASSERT_TRUE(pickMenuItem(s, x, y, index, itemCount)); }
    std::string text(int id) {
        const auto c = s.control(id, kEditorTitle);
        return c ? c->text : "<none>";
    }
    // Saves and closes the result box, whose text must be `expected`.
    void saveAndConfirm(const std::string& expected) { ASSERT_TRUE(saveInEditor(s, kEditorTitle, expected)); }
    void chooseByKeys(int comboId, int downs) {
        s.clickControl(comboId, kEditorTitle);
        for (int i = 0; i < downs; ++i) s.key("Down");
        s.key("Return");
    }
    // A recording and its index row, written as the recorder writes them; the path of the recording.
    std::string writeRecording(const EventList& events) {
        mkdir((s.runDir() + "/config").c_str(), 0755);
        const std::string file = s.runDir() + "/config/" + kName + ".EDB";
        EXPECT_OK(saveRecording(file, events));
        EXPECT_OK(createEmptyIndex(s.runDir() + "/luzhi.edb"));
        EXPECT_OK(addIndexRow(s.runDir() + "/luzhi.edb", IndexRow{1700000000, kName, "1秒", "2023-11-14 22:13:20"}));
        return file;
    }
    // Starts Vorsk and opens the only recording from the recording menu.
    void openEditorFromMenu() {
        ASSERT_TRUE(s.startVorsk());
        s.clickControl(kIdModeRecordReplay);
        std::vector<ListRow> recordings;
        ASSERT_TRUE(waitUntil([&] { recordings = rows(kIdRecordingList, kVorskTitle); return recordings.size() == 1; }));
        menuItem(recordings[0].centerX(), recordings[0].centerY(), 0, 5);  // "编辑录制文件"
        ASSERT_TRUE(waitUntil([&] { return !s.inspect(kEditorTitle).empty(); })) << "no editor window";
    }
};

TEST_F(EditorScenario, ModifyAddDeleteCloseAndReplay) {
    const std::string file = writeRecording(EventList{{0, 1, 512, kClickX, kClickY, 0, 0, 10, 0},
                                                      {0, 1, 513, kClickX, kClickY, 0, 0, 120, 0},
                                                      {0, 1, 514, kClickX, kClickY, 0, 0, 80, 0},
                                                      {0, 1, 522, kClickX, kClickY, 120, 0, 10, 0}});
    openEditorFromMenu();

    std::vector<ListRow> events;
    ASSERT_TRUE(waitUntil([&] { events = rows(kIdEditorList, kEditorTitle); return events.size() == 4; }));
    EXPECT_EQ(column(events, 1), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(column(events, 3), (std::vector<std::string>{"移动", "左键按下", "左键弹起", "滚轮滚动"}));

    // Modify the wait of the second event.
    s.click(events[1].left + 40, events[1].centerY());
    ASSERT_TRUE(waitUntil([&] { return text(kIdEditorWait) == "0.12"; }));
    s.clickControl(kIdEditorWait, kEditorTitle);
    s.key("End");
    for (int i = 0; i < 6; ++i) s.key("BackSpace");
    s.typeText("0.75");
    ASSERT_TRUE(waitUntil([&] { return text(kIdEditorWait) == "0.75"; }));
    saveAndConfirm("修改成功");

    // Add a key event from the menu on the empty space under the rows.
    const auto list = s.control(kIdEditorList, kEditorTitle);
    ASSERT_TRUE(list);
    menuItem(list->centerX(), list->top + list->height - 20, 0, 3);  // "新增"
    chooseByKeys(kIdEditorSource, 2);     // 键盘
    chooseByKeys(kIdEditorEventType, 1);  // 按下
    s.clickControl(kIdEditorKeyName, kEditorTitle);
    s.key("a");
    ASSERT_TRUE(waitUntil([&] { return text(kIdEditorKeyName) == "A键"; }));
    s.clickControl(kIdEditorWait, kEditorTitle);
    s.typeText("0.2");
    saveAndConfirm("新增成功");
    ASSERT_TRUE(waitUntil([&] { events = rows(kIdEditorList, kEditorTitle); return events.size() == 5; }));

    // Delete the wheel turn.
    menuItem(events[3].left + 40, events[3].centerY(), 2, 3);  // "删除"
    ASSERT_TRUE(waitUntil([&] { events = rows(kIdEditorList, kEditorTitle); return events.size() == 4; }));
    EXPECT_EQ(column(events, 1), (std::vector<std::string>{"1", "2", "3", "5"}));
    EXPECT_EQ(column(events, 8), (std::vector<std::string>{"0.01", "0.75", "0.08", "0.2"}));
    s.screenshotWindow(std::string(VORSK_SOURCE_DIR) + "/build/screenshot-editor.png", kEditorTitle);

    s.closeWindow(kEditorTitle);
    ASSERT_TRUE(waitUntil([&] { return s.inspect(kEditorTitle).empty(); }));
    EXPECT_EQ(vorsk::testing::storedEvents(file),
              (EventList{{1, 1, 512, kClickX, kClickY, 0, 0, 10, 0}, {2, 1, 513, kClickX, kClickY, 0, 0, 750, 0},
                         {3, 1, 514, kClickX, kClickY, 0, 0, 80, 0}, {5, 2, 256, 0, 0, 0, 65, 200, 0}}));

    // F4 over another program's window replays the recording still selected in the main window.
    const std::string log = s.runDir() + "/probe.log";
    s.startProgram(s.winBuildFile("bench/vorsk_probe.exe"),
                   {"probe.log", "--rect", std::to_string(kProbeLeft), std::to_string(kProbeTop), "400", "300"});
    ASSERT_TRUE(waitUntil([&] {
        std::ifstream in(log);
        return in.good() && std::string(std::istreambuf_iterator<char>(in), {}).find("ready") != std::string::npos;
    })) << "no probe";
    // A click makes the probe the window that X gives the keys to, so that F4 reaches a window of
    // this Wine prefix; only what arrives after that click counts.
    s.click(kProbeLeft + 350, kProbeTop + 250);
    ASSERT_TRUE(waitUntil([&] {
        std::string focused;
        s.run({"xdotool", "getwindowfocus", "getwindowname"}, &focused);
        const auto messages = probeMessages(log);
        return focused.rfind("VorskProbe", 0) == 0 && !messages.empty() && messages.back().rfind("LBUTTONUP", 0) == 0;
    })) << "the probe does not have the focus";
    const std::size_t before = probeMessages(log).size();
    s.key("F4");
    // What the probe's window received since, the F4 that started the replay left out. The key the
    // player still holds at the end is released when the replay ends.
    const auto replayed = [&] {
        std::vector<std::string> out;
        const auto messages = probeMessages(log);
        for (std::size_t i = before; i < messages.size(); ++i)
            if (messages[i].find(" 115 ") == std::string::npos) out.push_back(messages[i]);
        return out;
    };
    const std::string at = std::to_string(kClickX) + " " + std::to_string(kClickY);
    const std::vector<std::string> expected{"LBUTTONDOWN 1 " + at, "LBUTTONUP 0 " + at, "KEYDOWN 65 0 0",
                                            "KEYUP 65 0 0"};
    std::vector<std::string> seen;
    EXPECT_TRUE(waitUntil([&] { seen = replayed(); return seen.size() >= expected.size(); }, 30s));
    EXPECT_EQ(seen, expected) << "probe log:\n" << ::testing::PrintToString(probeMessages(log));
    s.closeWindow();
    EXPECT_EQ(s.waitForVorskExit(), std::optional<int>(0));
}


TEST_F(EditorScenario, LayoutScalesWithTheDisplayDpi) {
    ASSERT_EQ(s.run({"wine", "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                     "144", "/f"}),
              0);
    writeRecording(EventList{{0, 2, 256, 0, 0, 0, 65, 120, 0}});
    openEditorFromMenu();
    const auto all = s.inspect(kEditorTitle);
    ASSERT_FALSE(all.empty());
    const ControlInfo& client = all.front();
    EXPECT_EQ(client.width, 1047);  // 698 at 96 DPI
    EXPECT_EQ(client.height, 462);  // 308
    for (const auto& c : all) {
        if (c.id == kIdEditorSave) {
            EXPECT_EQ(c.width, 120);  // 80
            EXPECT_EQ(c.height, 48);  // 32
        }
        // The form's boxes and lists lie inside the client area (the label "秒" reaches past it).
        if (c.id < kIdEditorList || c.id > kIdEditorSave) continue;
        EXPECT_LE(c.left + c.width, client.left + client.width) << c.id;
        EXPECT_LE(c.top + c.height, client.top + client.height) << c.id;
    }
    const auto rowsShown = rows(kIdEditorList, kEditorTitle);
    ASSERT_EQ(rowsShown.size(), 1u);
    EXPECT_EQ(column(rowsShown, 7), std::vector<std::string>{"A键"});
    s.screenshotWindow(std::string(VORSK_SOURCE_DIR) + "/build/screenshot-editor-144dpi.png", kEditorTitle);
}

TEST_F(EditorScenario, SavesOnAFullDiskFailAndLeaveTheRecordingAsItWas) {
    const std::string why = s.mountRunDirectory();
    if (!why.empty()) GTEST_SKIP() << why;
    const std::string file =
        writeRecording(EventList{{0, 1, 512, 10, 20, 0, 0, 10, 0}, {0, 2, 256, 0, 0, 0, 65, 30, 0}});
    openEditorFromMenu();
    std::vector<ListRow> events;
    ASSERT_TRUE(waitUntil([&] { events = rows(kIdEditorList, kEditorTitle); return events.size() == 2; }));
    const auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    ASSERT_TRUE(s.fillRunDirectory());

    s.click(events[0].left + 40, events[0].centerY());
    ASSERT_TRUE(waitUntil([&] { return text(kIdEditorWait) == "0.01"; }));
    saveAndConfirm("修改失败");
    EXPECT_EQ(bytes(), before);

    const auto list = s.control(kIdEditorList, kEditorTitle);
    ASSERT_TRUE(list);
    menuItem(list->centerX(), list->top + list->height - 20, 0, 3);  // "新增"
    saveAndConfirm("新增失败");
    EXPECT_EQ(bytes(), before);
    ASSERT_TRUE(waitUntil([&] { return rows(kIdEditorList, kEditorTitle).size() == 2; }));
    std::vector<std::string> config;
    for (const auto& e : std::filesystem::directory_iterator(s.runDir() + "/config"))
        config.push_back(e.path().filename().string());
    EXPECT_EQ(config, std::vector<std::string>{kName + ".EDB"});  // no half-written file left

    // With room again the same save succeeds.
    s.freeRunDirectory();
    saveAndConfirm("新增成功");
    ASSERT_TRUE(waitUntil([&] { return rows(kIdEditorList, kEditorTitle).size() == 3; }));
    EXPECT_EQ(vorsk::testing::storedEvents(file).size(), 3u);
}

}  // namespace
