// The list of saved recordings as a user meets it: start-up with a missing, sound or damaged index,
// rows in saving order, deletion through the right-click menu, the menu on empty space.
#include <dirent.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "harness.h"
#include "shared/status_assertions.h"
#include "shared/stored_recordings.h"
#include "storage/record_database.h"
#include "recordings/recording_files.h"
#include "shell/control_ids.h"

namespace {

using namespace e2e;
using namespace vorsk;

bool exists(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> filesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d))
            if (std::string(e->d_name).rfind(prefix, 0) == 0) names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// Recordings saved by an earlier run: the index rows in saving order and one file each.
void placeRecordings(Session& s, const std::vector<IndexRow>& rows) {
    const std::string config = s.runDir() + "/config";
    // The result of mkdir is ignored, so a config directory that already exists is accepted.
    mkdir(config.c_str(), 0755);
    ASSERT_OK(createEmptyIndex(s.runDir() + "/luzhi.edb"));
    for (const IndexRow& row : rows) {
        ASSERT_OK(addIndexRow(s.runDir() + "/luzhi.edb", row));
        // The same single event is written to every row's file; these tests check only that the
        // files exist or are removed, not what they contain.
        const RecordedEvent click{0, 1, 513, 10, 20, 0, 0, 5, 0};
        ASSERT_OK(saveRecording(config + "/" + row.fileName + ".EDB", std::vector<RecordedEvent>{click}));
    }
}

// The last two rows share the first-column value 1709600900, so only insertion order can tell them
// apart; the listing test relies on this to show that rows keep saving order.
const std::vector<IndexRow> kThree{
    {1709600823, "录制20240305090703", "12秒", "2024-03-05 09:07:03"},
    {1709600900, "第二个", "3秒", "2024-03-05 09:08:20"},
    {1709600900, "third", "0秒", "2024-03-05 09:08:20"},  // saved within the same second
};

// A row too short for column c yields "<missing>", so a wrong cell count shows up as a mismatch in
// the compared vector rather than as an out-of-range read.
std::vector<std::string> column(const std::vector<ListRow>& rows, std::size_t c) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(c < r.cells.size() ? r.cells[c] : "<missing>");
    return out;
}

// The rows once the list can be read; nullopt when it never could.
std::optional<std::vector<ListRow>> rowsOf(Session& s) {
    std::optional<std::vector<ListRow>> rows;
    // The lambda keeps the latest read in rows; waitUntil's own result is dropped because the
    // caller checks whether the optional is filled.
    waitUntil([&] { return (rows = s.listRows(kIdRecordingList)).has_value(); });
    return rows;
}

std::optional<PopupMenu> waitForMenu(Session& s) {
    std::optional<PopupMenu> menu;
    waitUntil([&] {
        const auto menus = s.popupMenus();
        // Only the first open popup menu is used; the lambda keeps polling while popupMenus gives
        // nullopt or an empty list.
        if (menus && !menus->empty()) menu = menus->front();
        return menu.has_value();
    });
    return menu;
}

// Switches to record/replay mode and returns the recording list once it is visible.
std::optional<ControlInfo> showRecordingList(Session& s) {
    s.clickControl(kIdModeRecordReplay);
    std::optional<ControlInfo> list;
    // Both the control lookup and its visibility must hold; a list that exists but stays hidden
    // until the timeout is reported as nullopt on the next line.
    waitUntil([&] { return (list = s.control(kIdRecordingList)) && list->visible; });
    return list && list->visible ? list : std::nullopt;
}

// Right-clicks at a point of the list and picks "删除录制文件", the menu's second item.
void deleteThroughMenu(Session& s, int x, int y) {
    // Button 3 is the right mouse button, which opens the context menu at that point.
    s.click(x, y, 3);
    const auto menu = waitForMenu(s);
    ASSERT_TRUE(menu) << "no popup menu after a right click on the list";
    // The item texts are compared only when the harness could read them; otherwise the click below
    // relies on the menu's geometry alone.
    if (!menu->items.empty())
        EXPECT_EQ(menu->items, (std::vector<std::string>{"编辑录制文件", "删除录制文件", "", "导出录制文件…", "导入录制文件…"}));
    // Four items and a thinner separator: the second fifth of the height is inside the second item.
    s.click(menu->left + menu->width / 2, menu->top + menu->height * 3 / 10);
    // Waiting for the menu to close keeps the caller's next click from landing on a menu that is
    // still open.
    ASSERT_TRUE(waitUntil([&] {
        const auto menus = s.popupMenus();
        return menus && menus->empty();
    }));
}

TEST(RecordingLibrary, FirstStartCreatesAnEmptyIndexAndAnEmptyList) {
    Session s;
    ASSERT_TRUE(s.startVorsk());
    const auto rows = rowsOf(s);
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->empty());
    RecordDatabase index;
    // Opening is retried because the list can be read before the index file has been fully
    // written.
    ASSERT_TRUE(waitUntil([&] { return index.open(s.runDir() + "/luzhi.edb").ok(); }));
    // A freshly opened index whose cursor is already past the last row has no rows.
    EXPECT_TRUE(index.isAfterLast());
    ASSERT_EQ(index.fields().size(), kIndexSchema.size());
    for (std::size_t i = 0; i < kIndexSchema.size(); ++i) EXPECT_EQ(index.fields()[i].name, kIndexSchema[i].name);
}

TEST(RecordingLibrary, SavedRecordingsAreListedInSavingOrderAndTheIndexIsLeftAsItWas) {
    Session s;
    placeRecordings(s, kThree);
    // These bytes are taken before start-up so that, after exit, the test can show that neither
    // loading, selecting nor closing rewrote the index.
    const std::string before = readAll(s.runDir() + "/luzhi.edb");
    ASSERT_TRUE(s.startVorsk());
    const auto rows = rowsOf(s);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ(column(*rows, 0), (std::vector<std::string>{"1709600823", "1709600900", "1709600900"}));
    // Column 1 is a 1-based position in the list, independent of the stored value in column 0,
    // which repeats for the last two rows.
    EXPECT_EQ(column(*rows, 1), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(column(*rows, 2), (std::vector<std::string>{"录制20240305090703", "第二个", "third"}));
    EXPECT_EQ(column(*rows, 3), (std::vector<std::string>{"12秒", "3秒", "0秒"}));
    EXPECT_EQ(column(*rows, 4),
              (std::vector<std::string>{"2024-03-05 09:07:03", "2024-03-05 09:08:20", "2024-03-05 09:08:20"}));
    // A selection as the player and the editor read it.
    ASSERT_TRUE(s.selectListRow(kIdRecordingList, 2));
    const auto selected = rowsOf(s);
    ASSERT_TRUE(selected && selected->size() == 3);
    EXPECT_EQ(std::vector<bool>({(*selected)[0].selected, (*selected)[1].selected, (*selected)[2].selected}),
              std::vector<bool>({false, false, true}));
    s.closeWindow();
    EXPECT_EQ(s.waitForVorskExit(), std::optional<int>(0));
    EXPECT_EQ(readAll(s.runDir() + "/luzhi.edb"), before);
}

TEST(RecordingLibrary, ADamagedIndexIsSetAsideAndTheListStartsEmpty) {
    Session s;
    const std::string damaged = "not an index, but a user's file that must not be lost\n";
    { std::ofstream(s.runDir() + "/luzhi.edb", std::ios::binary) << damaged; }
    ASSERT_TRUE(s.startVorsk());
    const auto rows = rowsOf(s);
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->empty());
    const auto aside = filesStartingWith(s.runDir(), "luzhi.edb.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    // Only the length of the 14-character suffix is checked, not its content.
    EXPECT_EQ(aside[0].size(), std::string("luzhi.edb.damaged-").size() + 14);
    EXPECT_EQ(readAll(s.runDir() + "/" + aside[0]), damaged);
    EXPECT_TRUE(vorsk::testing::storedRows(s.runDir() + "/luzhi.edb").empty());
    RecordDatabase index;
    EXPECT_TRUE(waitUntil([&] { return index.open(s.runDir() + "/luzhi.edb").ok(); }));
}

TEST(RecordingLibrary, DeletingTheSecondOfThreeRenumbersTheRestAndRemovesItsFile) {
    Session s;
    // The third row gets its own value, 1709601000, so each of the three rows has a distinct first
    // column.
    placeRecordings(s, {kThree[0], kThree[1], {1709601000, "third", "0秒", "2024-03-05 09:10:00"}});
    ASSERT_TRUE(s.startVorsk());
    const auto list = showRecordingList(s);
    ASSERT_TRUE(list);
    const auto rows = rowsOf(s);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    const ListRow& second = (*rows)[1];
    // This guards against clicking below the visible area, where the click would not reach the
    // second row.
    ASSERT_LT(second.centerY(), list->top + list->height) << "the second row is not in sight";
    // A left click selects the row first, because the menu's delete acts on the current selection.
    s.click(second.left + 40, second.centerY());
    ASSERT_TRUE(waitUntil([&] {
        const auto r = s.listRows(kIdRecordingList);
        return r && r->size() == 3 && (*r)[1].selected;
    }));
    deleteThroughMenu(s, second.left + 40, second.centerY());

    std::optional<std::vector<ListRow>> after;
    ASSERT_TRUE(waitUntil([&] { return (after = s.listRows(kIdRecordingList)) && after->size() == 2; }));
    // After the deletion the remaining rows are numbered 1 and 2 again, rather than keeping 1 and
    // 3.
    EXPECT_EQ(column(*after, 1), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(column(*after, 2), (std::vector<std::string>{"录制20240305090703", "third"}));
    EXPECT_FALSE(exists(s.runDir() + "/config/第二个.EDB"));
    EXPECT_TRUE(exists(s.runDir() + "/config/录制20240305090703.EDB"));
    EXPECT_TRUE(exists(s.runDir() + "/config/third.EDB"));
    std::vector<std::string> names;
    for (const auto& r : vorsk::testing::storedRows(s.runDir() + "/luzhi.edb")) names.push_back(r.fileName);
    EXPECT_EQ(names, (std::vector<std::string>{"录制20240305090703", "third"}));
}

TEST(RecordingLibrary, TheMenuOpensOnEmptySpaceAndDeletingWithoutASelectionDoesNothing) {
    Session s;
    placeRecordings(s, {kThree[0]});
    const std::string before = readAll(s.runDir() + "/luzhi.edb");
    ASSERT_TRUE(s.startVorsk());
    const auto list = showRecordingList(s);
    ASSERT_TRUE(list);
    const auto rows = rowsOf(s);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    // At start no row is selected, which is the precondition for a delete with nothing selected.
    EXPECT_FALSE((*rows)[0].selected);
    // Below the only row, inside the list.
    const int x = list->left + 60;
    // Six pixels above the list's bottom edge keeps the point inside the list; the next line
    // checks that it lies below the only row.
    const int y = list->top + list->height - 6;
    ASSERT_GT(y, (*rows)[0].top + (*rows)[0].height);

    s.click(x, y, 3);
    ASSERT_TRUE(waitForMenu(s)) << "no popup menu after a right click on empty space";
    s.screenshotWindow(std::string(VORSK_SOURCE_DIR) + "/build/screenshot-recording-menu.png");
    s.key("Escape");
    ASSERT_TRUE(waitUntil([&] {
        const auto menus = s.popupMenus();
        return menus && menus->empty();
    }));

    // With nothing selected, picking delete must leave both the list and the files unchanged.
    deleteThroughMenu(s, x, y);
    // The menu posts its command; a click handled after it proves it has run.
    s.clickControl(kIdModeAutoClick);
    // Switching modes hides the list; seeing it hidden proves the click, and so the delete command
    // posted before it, has been handled.
    ASSERT_TRUE(waitUntil([&] {
        const auto c = s.control(kIdRecordingList);
        return c && !c->visible;
    }));
    const auto after = rowsOf(s);
    ASSERT_TRUE(after);
    EXPECT_EQ(column(*after, 2), (std::vector<std::string>{"录制20240305090703"}));
    EXPECT_TRUE(exists(s.runDir() + "/config/录制20240305090703.EDB"));
    s.closeWindow();
    EXPECT_EQ(s.waitForVorskExit(), std::optional<int>(0));
    // Comparing bytes shows that the ignored delete and the exit left the index untouched.
    EXPECT_EQ(readAll(s.runDir() + "/luzhi.edb"), before);
}

}  // namespace
