// The recording list's export and import commands on the real main window, with the dialogs
// replaced: the files written and read are real, and so is the list that shows the rows.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>  // DROPFILES

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/run_paths.h"
#include "common/wide.h"
#include "exchange/recording_text.h"
#include "recordings/recording_files.h"
#include "shared/status_assertions.h"
#include "shared/stored_recordings.h"
#include "shell/control_ids.h"
#include "recordings/storage_setup.h"
#include "shell/main_window_win.h"
#include "support/temp_run_dir.h"
#include "support/test_window.h"
#include "toolkit/list_view.h"

namespace vorsk {
namespace {

const EventList kEvents{
    {1, 1, 512, 300, 400, 0, 0, 0, 0},
    {2, 1, 513, 300, 400, 0, 0, 2500, 0},
    {3, 1, 514, 300, 400, 0, 0, 100, 0},
    {4, 2, 256, 0, 0, 0, 65, 1900, 0},
};

std::string readFile(const std::string& path) {
    std::ifstream in(std::filesystem::path(widen(path)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(std::filesystem::path(widen(path)), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// What the dialogs were asked and what they answer.
struct FakeDialogs {
    std::vector<std::string> exportDefaults;  // default file names the save dialog proposed
    std::optional<std::string> exportTo;
    std::vector<std::string> importFiles;
    int openDialogs = 0;
    bool replace = false;
    int questions = 0;
    std::vector<std::string> told;

    ExchangePrompts prompts() {
        ExchangePrompts p;
        p.chooseExportFile = [this](HWND, const std::string& defaultName) {
            exportDefaults.push_back(defaultName);
            return exportTo;
        };
        p.chooseImportFiles = [this](HWND) {
            ++openDialogs;
            return importFiles;
        };
        p.confirmReplace = [this](HWND) {
            ++questions;
            return replace;
        };
        p.tell = [this](HWND, const std::string& message) { told.push_back(message); };
        return p;
    }
};

class RecordingExchangeWin : public ::testing::Test {
protected:
    void SetUp() override {
        values.runDirectory = test::makeTempRunDir(L"交换", true);
        outside = test::makeTempRunDir(L"别处");
        prepareStorage(values.runDirectory);  // as the start-up does
        ASSERT_TRUE(window.create(SW_SHOWNOACTIVATE));
        window.enterRecordReplayMode();
        list = window.controls().超级列表框_鼠标录制_录制列表;
    }
    void TearDown() override {
        if (IsWindow(window.hwnd())) DestroyWindow(window.hwnd());
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
        test::removeRunDir(values.runDirectory);
        test::removeRunDir(outside);
    }
    void saveListed(const std::string& name, const EventList& events) {
        ASSERT_OK(saveRecording(recordingPath(values.runDirectory, name), events));
        ASSERT_OK(addIndexRow(indexPath(values.runDirectory), {1, name, "9秒", "2020-01-01 00:00:00"}));
        window.refreshRecordingList();
    }
    void command(int id) {
        SendMessageW(window.hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
        test::pumpMessages();
    }
    void select(int row) {
        LVITEMW item{};
        item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    }
    int rows() const { return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }
    // Name and duration of every listed row.
    std::vector<std::pair<std::string, std::string>> listed() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (int r = 0; r < rows(); ++r) out.emplace_back(cellText(list, r, 2), cellText(list, r, 3));
        return out;
    }
    std::string outsideFile(const std::string& name) const { return outside + "\\" + name; }

    ProgramValues values;
    FakeDialogs dialogs;
    MainWindow window{values, dialogs.prompts()};
    std::string outside;
    HWND list = nullptr;
};

TEST_F(RecordingExchangeWin, TheMenuKeepsItsItemsAndAddsExportAndImportAfterASeparator) {
    const HMENU menu = window.recordingMenu();
    ASSERT_EQ(GetMenuItemCount(menu), 5);
    const struct {
        UINT id;
        const char* text;
    } items[] = {{kIdMenuEditRecording, "编辑录制文件"}, {kIdMenuDeleteRecording, "删除录制文件"}, {0, ""},
                 {kIdMenuExportRecording, "导出录制文件…"}, {kIdMenuImportRecording, "导入录制文件…"}};
    for (int i = 0; i < 5; ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
        EXPECT_EQ(narrow(text), items[i].text) << i;
        if (items[i].id) {
            EXPECT_EQ(GetMenuItemID(menu, i), items[i].id) << i;
        } else {
            EXPECT_TRUE(GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR);
        }
    }
}

TEST_F(RecordingExchangeWin, ExportWritesTheSelectedRecordingAndNothingWithoutASelection) {
    saveListed("样本", kEvents);
    dialogs.exportTo = outsideFile("导出.csv");
    command(kIdMenuExportRecording);
    EXPECT_TRUE(dialogs.exportDefaults.empty());  // no row selected: no dialog
    select(0);
    command(kIdMenuExportRecording);
    EXPECT_EQ(dialogs.exportDefaults, std::vector<std::string>{"样本.csv"});
    EXPECT_EQ(readFile(*dialogs.exportTo), writeRecordingText(kEvents));
    EXPECT_TRUE(dialogs.told.empty());

    dialogs.exportTo = outsideFile("没有的目录\\x.csv");
    command(kIdMenuExportRecording);
    EXPECT_EQ(dialogs.told, std::vector<std::string>{"导出失败：x.csv"});
}

TEST_F(RecordingExchangeWin, ImportsSeveralFilesAndListsEachWithItsDuration) {
    writeFile(outsideFile("文本.csv"), writeRecordingText(kEvents));  // 4500 ms
    ASSERT_OK(saveRecording(outsideFile("另一台.EDB"), EventList{{1, 2, 256, 0, 0, 0, 66, 12345, 0}}));
    dialogs.importFiles = {outsideFile("文本.csv"), outsideFile("另一台.EDB")};
    command(kIdMenuImportRecording);
    EXPECT_EQ(dialogs.openDialogs, 1);
    EXPECT_TRUE(dialogs.told.empty());
    EXPECT_EQ(listed(), (std::vector<std::pair<std::string, std::string>>{{"文本", "4秒"}, {"另一台", "12秒"}}));
    EXPECT_EQ(testing::storedEvents(recordingPath(values.runDirectory, "文本")), kEvents);
}

TEST_F(RecordingExchangeWin, ADamagedFileIsRefusedAndTheOthersStillImport) {
    saveListed("已有", kEvents);
    const std::string indexBefore = readFile(indexPath(values.runDirectory));
    std::string damaged = writeRecordingText(kEvents);
    damaged.replace(damaged.find(",2500,"), 6, ",2.5s,");
    writeFile(outsideFile("坏.csv"), damaged);
    writeFile(outsideFile("好.csv"), writeRecordingText(kEvents));
    dialogs.importFiles = {outsideFile("坏.csv")};
    command(kIdMenuImportRecording);
    EXPECT_EQ(dialogs.told, std::vector<std::string>{"导入失败：坏.csv，第 4 行：第 7 列“等待时间（毫秒）”不是整数"});
    EXPECT_EQ(readFile(indexPath(values.runDirectory)), indexBefore);
    EXPECT_EQ(GetFileAttributesW(widen(recordingPath(values.runDirectory, "坏")).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(rows(), 1);

    dialogs.told.clear();
    dialogs.importFiles = {outsideFile("坏.csv"), outsideFile("好.csv")};
    command(kIdMenuImportRecording);
    EXPECT_EQ(dialogs.told.size(), 1u);
    EXPECT_EQ(listed(), (std::vector<std::pair<std::string, std::string>>{{"已有", "9秒"}, {"好", "4秒"}}));
}

TEST_F(RecordingExchangeWin, AnExistingNameAsksAndNoLeavesEverythingAsItWas) {
    const EventList earlier{{1, 2, 256, 0, 0, 0, 66, 10, 0}};
    saveListed("同名", earlier);
    writeFile(outsideFile("同名.csv"), writeRecordingText(kEvents));
    const std::string indexBefore = readFile(indexPath(values.runDirectory));
    dialogs.importFiles = {outsideFile("同名.csv")};
    command(kIdMenuImportRecording);
    EXPECT_EQ(dialogs.questions, 1);
    EXPECT_EQ(readFile(indexPath(values.runDirectory)), indexBefore);
    EXPECT_EQ(testing::storedEvents(recordingPath(values.runDirectory, "同名")), earlier);

    dialogs.replace = true;
    command(kIdMenuImportRecording);
    EXPECT_EQ(dialogs.questions, 2);
    EXPECT_EQ(testing::storedEvents(recordingPath(values.runDirectory, "同名")), kEvents);
    EXPECT_EQ(listed(), (std::vector<std::pair<std::string, std::string>>{{"同名", "4秒"}}));
}

// A WM_DROPFILES as the shell sends it: a DROPFILES header, then the wide paths, each ended by a
// null, the list by a second one. The receiver's DragFinish frees it.
HDROP makeDrop(POINT at, const std::vector<std::string>& paths) {
    std::wstring names;
    for (const std::string& p : paths) names += widen(p) + L'\0';
    names += L'\0';
    const SIZE_T bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->pt = at;
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(), names.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

TEST_F(RecordingExchangeWin, FilesDroppedOnTheListImportOneAfterTheOther) {
    writeFile(outsideFile("一.csv"), writeRecordingText(kEvents));
    writeFile(outsideFile("二.csv"), writeRecordingText(EventList{{1, 1, 512, 1, 2, 0, 0, 61000, 0}}));
    RECT r{};
    GetWindowRect(list, &r);
    MapWindowPoints(HWND_DESKTOP, window.hwnd(), reinterpret_cast<POINT*>(&r), 2);
    const POINT onList{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    const POINT offList{r.right + 5, r.bottom + 5};

    SendMessageW(window.hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(makeDrop(offList, {outsideFile("一.csv")})), 0);
    EXPECT_EQ(rows(), 0);  // not on the list: nothing
    SendMessageW(window.hwnd(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(makeDrop(onList, {outsideFile("一.csv"), outsideFile("二.csv")})), 0);
    EXPECT_EQ(listed(), (std::vector<std::pair<std::string, std::string>>{{"一", "4秒"}, {"二", "61秒"}}));
    EXPECT_TRUE(dialogs.told.empty());
    EXPECT_EQ(dialogs.openDialogs, 0);
}

// The whole literal, its embedded nulls included (not its terminating one).
template <std::size_t N>
std::wstring buffer(const wchar_t (&text)[N]) {
    return std::wstring(text, N - 1);
}

TEST(SelectedFilePaths, ReadsOneOrSeveralNames) {
    const struct {
        std::wstring buffer;
        std::vector<std::string> paths;
    } cases[] = {
        {buffer(L"C:\\a\\录制.csv\0\0"), {"C:\\a\\录制.csv"}},
        {buffer(L"C:\\a\0x.csv\0y.EDB\0\0"), {"C:\\a\\x.csv", "C:\\a\\y.EDB"}},
        {buffer(L"C:\\\0x.csv\0y.EDB\0\0"), {"C:\\x.csv", "C:\\y.EDB"}},
        {buffer(L"\0\0"), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(selectedFilePaths(c.buffer), c.paths) << c.paths.size();
}

}  // namespace
}  // namespace vorsk
