// The recording list on a real list view, filled from and deleting in real files.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "common/run_paths.h"
#include "common/wide.h"
#include "shared/status_assertions.h"
#include "shared/stored_recordings.h"
#include "storage/record_database.h"
#include "recordings/recording_files.h"
#include "recordings/recording_library_win.h"
#include "toolkit/list_view.h"

namespace vorsk {
namespace {

bool fileExists(const std::string& utf8Path) {
    return GetFileAttributesW(widen(utf8Path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void touch(const std::string& utf8Path) {
    const HANDLE h = CreateFileW(widen(utf8Path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << utf8Path;
    CloseHandle(h);
}

// A window that passes its list's notifications to the RecordingList, as the main window does.
class ListParent {
public:
    explicit ListParent(const RecordingList& texts) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &ListParent::proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VorskRecordingListParent";
        RegisterClassW(&wc);  // fails harmlessly when already registered
        hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"list", WS_OVERLAPPEDWINDOW, 10, 10, 400, 200, nullptr, nullptr,
                                wc.hInstance, nullptr);
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&texts));
    }
    ~ListParent() { DestroyWindow(hwnd_); }
    HWND hwnd() const { return hwnd_; }

private:
    static LRESULT CALLBACK proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        const auto* texts = reinterpret_cast<const RecordingList*>(GetWindowLongPtrW(w, GWLP_USERDATA));
        if (m == WM_NOTIFY && texts)
            if (const auto answer = texts->handleNotify(*reinterpret_cast<const NMHDR*>(lp))) return *answer;
        return DefWindowProcW(w, m, wp, lp);
    }
    HWND hwnd_ = nullptr;
};

// A run directory (under a Chinese name) with config\ and an index, and a report list on a window.
class RecordingLibraryWin : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t base[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH, base);
        static int counter = 0;
        root_ = std::filesystem::path(base) /
                (L"vorsk-录制库-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter));
        run_ = root_ / L"run";
        std::filesystem::create_directories(run_ / L"config");
        runDir_ = narrow(run_.wstring());
        ASSERT_OK(createEmptyIndex(indexPath(runDir_)));
        list_ = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDATA,
                                0, 0, 300, 80, parent_.hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(list_, nullptr);
        for (int i = 0; i < 5; ++i) {
            LVCOLUMNW col{};
            col.mask = LVCF_WIDTH;
            col.cx = i == 0 ? 0 : 60;
            SendMessageW(list_, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&col));
        }
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Index rows in this order, each with its recording file.
    void save(std::initializer_list<IndexRow> rows) {
        for (const IndexRow& row : rows) {
            ASSERT_OK(addIndexRow(indexPath(runDir_), row));
            touch(recordingPath(runDir_, row.fileName));
        }
    }
    std::vector<std::vector<std::string>> shown() const {
        std::vector<std::vector<std::string>> rows;
        const auto count = static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0));
        for (int r = 0; r < count; ++r) {
            std::vector<std::string> cells;
            for (int c = 0; c < 5; ++c) cells.push_back(cellText(list_, r, c));
            rows.push_back(cells);
        }
        return rows;
    }
    std::vector<std::string> shownNames() const {
        std::vector<std::string> names;
        for (const auto& row : shown()) names.push_back(row[2]);
        return names;
    }
    std::vector<std::string> indexNames() const {
        std::vector<std::string> names;
        for (const auto& row : testing::storedRows(indexPath(runDir_))) names.push_back(row.fileName);
        return names;
    }
    void select(int row) {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED;
        item.state = LVIS_SELECTED;
        ASSERT_TRUE(SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
    }
    void refresh() { texts_.refresh(list_, runDir_); }
    void deleteSelected() { texts_.deleteSelected(list_, runDir_); }
    std::string recording(std::string_view name) const { return recordingPath(runDir_, name); }

    RecordingList texts_;
    ListParent parent_{texts_};
    HWND list_ = nullptr;
    std::filesystem::path root_, run_;
    std::string runDir_;
};

TEST_F(RecordingLibraryWin, EveryRefreshRebuildsTheListFromTheIndex) {
    // 30 double-byte characters are 60 GBK bytes: the field keeps 25 of them; with one ASCII letter
    // in front, 24 (49 bytes), never half a character.
    std::string chinese;
    for (int i = 0; i < 30; ++i) chinese += "录";
    save({{1709600823, "录制20240305090703", "12秒", "2024-03-05 09:07:03"}, {-1, chinese, "", ""},
          {0, "a" + chinese, "0秒", ""}});
    refresh();
    const auto rows = shown();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1709600823", "1", "录制20240305090703", "12秒", "2024-03-05 09:07:03"}));
    EXPECT_EQ(rows[1][0], "-1");
    EXPECT_EQ(rows[1][1], "2");
    EXPECT_EQ(rows[1][2], chinese.substr(0, 25 * 3));  // UTF-8: 3 bytes a character
    EXPECT_EQ(rows[2][2], "a" + chinese.substr(0, 24 * 3));
    EXPECT_EQ(rows[2][1], "3");

    select(1);
    save({{5, "新", "1秒", ""}});
    refresh();
    EXPECT_EQ(shown().size(), 4u);
    EXPECT_EQ(selectedRow(list_), -1);  // the selection goes with the rebuild

    // An index that cannot be read lists nothing.
    std::filesystem::remove(run_ / L"luzhi.edb");
    refresh();
    EXPECT_TRUE(shown().empty());
}

TEST_F(RecordingLibraryWin, WithoutASelectionNothingIsDeleted) {
    save({{10, "a", "1秒", ""}});
    refresh();
    deleteSelected();
    EXPECT_EQ(indexNames(), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(fileExists(recording("a")));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"a"}));
}

TEST_F(RecordingLibraryWin, SameIdTakesTheFirstIndexRowAndTheSelectedRowsFile) {
    save({{10, "a", "1秒", ""}, {20, "b", "1秒", ""}, {20, "c", "1秒", ""}});
    refresh();
    select(2);  // "c"
    deleteSelected();
    EXPECT_EQ(indexNames(), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(fileExists(recording("b")));
    EXPECT_FALSE(fileExists(recording("c")));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(RecordingLibraryWin, SameNameTwiceSharesOneFile) {
    save({{10, "a", "1秒", ""}, {20, "a", "2秒", ""}});
    refresh();
    select(0);
    deleteSelected();
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0][0], "20");
    EXPECT_FALSE(fileExists(recording("a")));
}

TEST_F(RecordingLibraryWin, AnEmptyNameIsTheFileDotEdb) {
    save({{10, "", "1秒", ""}, {20, "b", "1秒", ""}});
    refresh();
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"", "b"}));
    select(0);
    deleteSelected();
    EXPECT_FALSE(fileExists(runDir_ + "\\config\\.EDB"));
    EXPECT_TRUE(fileExists(recording("b")));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"b"}));
}

TEST_F(RecordingLibraryWin, ARowGoneFromTheIndexStillTakesItsFile) {
    save({{10, "a", "1秒", ""}, {20, "b", "1秒", ""}});
    refresh();
    ASSERT_OK(createEmptyIndex(indexPath(runDir_)));  // emptied behind the list's back
    ASSERT_OK(addIndexRow(indexPath(runDir_), {10, "a", "1秒", ""}));
    select(1);
    deleteSelected();
    EXPECT_FALSE(fileExists(recording("b")));
    EXPECT_EQ(indexNames(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"a"}));
}

TEST_F(RecordingLibraryWin, AnIndexThatCannotBeChangedKeepsTheFile) {
    save({{10, "a", "1秒", ""}});
    refresh();
    select(0);
    {
        RecordDatabase holder;  // another handler, or another copy of the program, holds it
        ASSERT_OK(holder.open(indexPath(runDir_)));
        deleteSelected();
    }
    EXPECT_TRUE(fileExists(recording("a")));
    EXPECT_EQ(indexNames(), (std::vector<std::string>{"a"}));
}

TEST_F(RecordingLibraryWin, ANameLeadingOutOfConfigDeletesNoFileThere) {
    touch(runDir_ + "\\victim.EDB");
    touch(narrow(root_.wstring()) + "\\victim.EDB");
    for (const char* name : {"..\\victim", "..\\..\\victim", "../victim"})
        ASSERT_OK(addIndexRow(indexPath(runDir_), {10, name, "1秒", ""}));
    refresh();
    ASSERT_EQ(shown().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        select(0);
        deleteSelected();
    }
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(indexNames().empty());
    EXPECT_TRUE(fileExists(runDir_ + "\\victim.EDB"));
    EXPECT_TRUE(fileExists(narrow(root_.wstring()) + "\\victim.EDB"));
}

}  // namespace
}  // namespace vorsk
