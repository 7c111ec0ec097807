// Export and import as a user does them: export a recording through the list's menu and the save
// dialog, edit the text on disk as in Notepad (one wait, one coordinate), give the file a new name,
// import it through the open dialog, replay it, and see the outside probe receive the edited input.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "harness.h"
#include "shared/status_assertions.h"
#include "user_steps.h"
#include "recordings/recording_files.h"
#include "shell/control_ids.h"

namespace {

using namespace e2e;
using namespace vorsk;

constexpr int kF13 = 124;
// The menu's slots: two items, a separator, two items (the separator is thinner than an item, and
// pickMenuItem's slots of a fifth each still fall inside the item meant).
constexpr int kMenuSlots = 5;
constexpr int kExportItem = 3, kImportItem = 4;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The Windows path Wine gives a Unix path (drive Z: is the root).
std::string windowsPath(const std::string& unixPath) {
    std::string out = "Z:" + unixPath;
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

// Types `path` into the file name box of the standard file dialog that is up (Wine titles it in the
// session's Chinese locale; the English titles are there for a prefix without it) and confirms.
::testing::AssertionResult answerFileDialog(Session& s, std::initializer_list<const char*> titles, const std::string& path) {
    std::string title;
    if (!waitUntil([&] {
            for (const char* t : titles)
                if (!s.inspect(t).empty()) return !(title = t).empty();
            return false;
        }))
        return ::testing::AssertionFailure() << "no file dialog";
    if (!s.activate(title)) return ::testing::AssertionFailure() << "the file dialog could not be activated";
    // The file name box has the focus and its text (the proposed name) selected.
    s.key("ctrl+a");
    s.typeText(path);
    s.key("Return");
    if (!waitUntil([&] { return s.inspect(title).empty(); }))
        return ::testing::AssertionFailure() << "the file dialog stayed open";
    return ::testing::AssertionSuccess();
}

std::optional<ListRow> rowNamed(Session& s, const std::string& name) {
    const auto rows = s.listRows(kIdRecordingList);
    if (rows)
        for (const ListRow& r : *rows)
            if (r.cells.size() > 3 && r.cells[2] == name) return r;
    return std::nullopt;
}

TEST(ExchangeE2E, AnExportedRecordingEditedOnDiskImportsUnderItsNewNameAndReplaysAsEdited) {
    Session s;
    // id, source, type, x, y, wheel, key code, wait, mouseData
    const std::vector<RecordedEvent> events{
        {0, 1, 512, Probe::kCenterX, Probe::kCenterY, 0, 0, 20, 0},
        {0, 1, 513, 0, 0, 0, 0, 20, 0},
        {0, 1, 514, 0, 0, 0, 0, 30, 0},
        {0, 2, 256, 0, 0, 0, kF13, 10, 0},
        {0, 2, 257, 0, 0, 0, kF13, 10, 0},
    };
    const std::string config = s.runDir() + "/config";
    mkdir(config.c_str(), 0755);
    ASSERT_OK(createEmptyIndex(s.runDir() + "/luzhi.edb"));
    ASSERT_OK(addIndexRow(s.runDir() + "/luzhi.edb", IndexRow{1709600823, "导出样本", "0秒", "2024-03-05 09:07:03"}));
    ASSERT_OK(saveRecording(config + "/导出样本.EDB", events));

    ASSERT_TRUE(s.startVorsk());
    Probe probe(s);
    ASSERT_TRUE(probe.ready());
    s.clickControl(kIdModeRecordReplay);
    std::optional<ListRow> row;
    ASSERT_TRUE(waitUntil([&] { return (row = rowNamed(s, "导出样本")).has_value(); }));

    // Export: the row's menu, the save dialog.
    s.click(row->centerX(), row->centerY());
    ASSERT_TRUE(waitUntil([&] { return (row = rowNamed(s, "导出样本")) && row->selected; }));
    const std::string exported = s.runDir() + "/exported.csv";
    ASSERT_TRUE(pickMenuItem(s, row->centerX(), row->centerY(), kExportItem, kMenuSlots));
    ASSERT_TRUE(answerFileDialog(s, {"另存为", "保存为", "Save As"}, windowsPath(exported)));
    ASSERT_TRUE(waitUntil([&] { return !readFile(exported).empty(); }));

    // The user's edit: the move's coordinates and the last key's wait, then a new file name.
    std::string text = readFile(exported);
    const std::string moveBefore = "鼠标,移动," + std::to_string(Probe::kCenterX) + "," + std::to_string(Probe::kCenterY) + ",";
    const int editedX = Probe::kCenterX - 40, editedY = Probe::kCenterY + 30;
    const std::string moveAfter = "鼠标,移动," + std::to_string(editedX) + "," + std::to_string(editedY) + ",";
    const std::string lastKeyBefore = "键盘,弹起,0,0,0,F13键,10,";
    ASSERT_NE(text.find(moveBefore), std::string::npos) << text;
    ASSERT_NE(text.find(lastKeyBefore), std::string::npos) << text;
    text.replace(text.find(moveBefore), moveBefore.size(), moveAfter);
    text.replace(text.find(lastKeyBefore), lastKeyBefore.size(), "键盘,弹起,0,0,0,F13键,1500,");
    const std::string edited = s.runDir() + "/edited.csv";
    {
        std::ofstream out(edited, std::ios::binary | std::ios::trunc);
        out << text;
    }
    ASSERT_EQ(std::remove(exported.c_str()), 0);

    // Import: the menu's last item, the open dialog; the row shows the waits' sum, 1580 ms.
    ASSERT_TRUE(pickMenuItem(s, row->centerX(), row->centerY(), kImportItem, kMenuSlots));
    ASSERT_TRUE(answerFileDialog(s, {"打开", "Open"}, windowsPath(edited)));
    ASSERT_TRUE(waitUntil([&] { return (row = rowNamed(s, "edited")).has_value(); }));
    EXPECT_EQ(row->cells[3], "1秒");

    // Replay the imported recording.
    s.click(row->centerX(), row->centerY());
    ASSERT_TRUE(waitUntil([&] { return (row = rowNamed(s, "edited")) && row->selected; }));
    s.key("F4");
    ASSERT_TRUE(waitUntil([&] { return probe.injected().size() >= 4; }));
    ASSERT_TRUE(waitUntil([&] {
        const auto c = s.control(kIdPlaybackToggle);
        return c && c->text == "开始回放（F4键）";
    }));
    ASSERT_TRUE(probe.settle());
    const std::string at = std::to_string(editedX) + " " + std::to_string(editedY);
    EXPECT_EQ(probe.injected(), (Lines{"LBUTTONDOWN " + at, "LBUTTONUP " + at, "KEYDOWN 124", "KEYUP 124"}));
}

}  // namespace
