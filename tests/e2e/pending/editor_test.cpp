// The editor as a user drives it: a recording opened from the recording menu, a wait changed, a key
// event added, a row deleted, the window closed; the recording file then holds the edited events.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_ids.h"
#include "harness.h"
#include "recordings/recorded_event.h"
#include "shell/control_ids.h"

namespace {

using namespace e2e;
using namespace vorsk;

const std::string kName = "录制编辑";
const std::string kEditorTitle = "编辑录制文件_" + kName;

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
    void menuItem(int x, int y, int index, int itemCount) {
        s.click(x, y, 3);
        std::vector<PopupMenu> menus;
        ASSERT_TRUE(waitUntil([&] {
            auto m = s.popupMenus();
            if (m) menus = *m;
            return !menus.empty();
        })) << "no popup menu";
        const PopupMenu& m = menus.front();
        const int itemHeight = m.height / itemCount;
        s.click(m.left + m.width / 2, m.top + itemHeight * index + itemHeight / 2);
        ASSERT_TRUE(waitUntil([&] { auto m2 = s.popupMenus(); return m2 && m2->empty(); }));
    }
    std::string text(int id) {
        const auto c = s.control(id, kEditorTitle);
        return c ? c->text : "<none>";
    }
    // Saves and closes the result box, whose text must be `expected`.
    void saveAndConfirm(const std::string& expected) {
        s.clickControl(kIdEditorSave, kEditorTitle);
        std::vector<ControlInfo> box;
        ASSERT_TRUE(waitUntil([&] { box = s.inspect("信息："); return !box.empty(); })) << "no result box";
        bool found = false;
        for (const ControlInfo& c : box) found = found || c.text == expected;
        EXPECT_TRUE(found) << expected;
        s.key("Return");
        ASSERT_TRUE(waitUntil([&] { return s.inspect("信息：").empty(); }));
    }
    void chooseByKeys(int comboId, int downs) {
        s.clickControl(comboId, kEditorTitle);
        for (int i = 0; i < downs; ++i) s.key("Down");
        s.key("Return");
    }
};

TEST_F(EditorScenario, ModifyAddDeleteAndClose) {
    // A recording of three events and its index row, written as the recorder writes them.
    mkdir((s.runDir() + "/config").c_str(), 0755);
    const std::string file = s.runDir() + "/config/" + kName + ".EDB";
    ASSERT_TRUE(saveRecording(file, EventList{{0, 1, 512, 100, 200, 0, 0, 10, 0},
                                              {0, 1, 513, 100, 200, 0, 0, 120, 0},
                                              {0, 1, 514, 100, 200, 0, 0, 80, 0}}));
    ASSERT_TRUE(createEmptyIndex(s.runDir() + "/luzhi.edb"));
    ASSERT_TRUE(addIndexRow(s.runDir() + "/luzhi.edb", IndexRow{1700000000, kName, "1秒", "2023-11-14 22:13:20"}));

    ASSERT_TRUE(s.startVorsk());
    s.clickControl(kIdModeRecordReplay);
    std::vector<ListRow> recordings;
    ASSERT_TRUE(waitUntil([&] { recordings = rows(kIdRecordingList, "VorskVer1.1"); return recordings.size() == 1; }));
    menuItem(recordings[0].centerX(), recordings[0].centerY(), 0, 2);  // "编辑录制文件"
    ASSERT_TRUE(waitUntil([&] { return !s.inspect(kEditorTitle).empty(); })) << "no editor window";

    std::vector<ListRow> events;
    ASSERT_TRUE(waitUntil([&] { events = rows(kIdEditorList, kEditorTitle); return events.size() == 3; }));
    EXPECT_EQ(column(events, 1), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(column(events, 3), (std::vector<std::string>{"移动", "左键按下", "左键弹起"}));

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
    ASSERT_TRUE(waitUntil([&] { events = rows(kIdEditorList, kEditorTitle); return events.size() == 4; }));

    // Delete the first row.
    menuItem(events[0].left + 40, events[0].centerY(), 2, 3);  // "删除"
    ASSERT_TRUE(waitUntil([&] { events = rows(kIdEditorList, kEditorTitle); return events.size() == 3; }));
    EXPECT_EQ(column(events, 1), (std::vector<std::string>{"2", "3", "4"}));
    EXPECT_EQ(column(events, 8), (std::vector<std::string>{"0.75", "0.08", "0.2"}));
    s.screenshotWindow(std::string(VORSK_SOURCE_DIR) + "/build/screenshot-editor.png", kEditorTitle);

    s.closeWindow(kEditorTitle);
    ASSERT_TRUE(waitUntil([&] { return s.inspect(kEditorTitle).empty(); }));
    EXPECT_EQ(loadRecording(file, MouseDataField::read),
              (EventList{{2, 1, 513, 100, 200, 0, 0, 750, 0}, {3, 1, 514, 100, 200, 0, 0, 80, 0},
                         {4, 2, 256, 0, 0, 0, 65, 200, 0}}));
    s.closeWindow();
    EXPECT_EQ(s.waitForVorskExit(), std::optional<int>(0));
}

}  // namespace
