// The owner-data list adapter on a real list view: the texts it hands out, what it refuses to
// overrun, and what a refill leaves behind.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "toolkit/form_layout.h"
#include "toolkit/list_view.h"
#include "toolkit/owner_data_list.h"
#include "support/test_window.h"

namespace vorsk {
namespace {

constexpr ListColumn kColumns[] = {{"", 0, LVCFMT_LEFT}, {"#", 30, LVCFMT_LEFT}, {"text", 200, LVCFMT_LEFT}};

class OwnerDataListTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.attach(parent.hwnd());
        list = form.add(control_class::kOwnerDataList, 1, "", {0, 0, 300, 200});
        ASSERT_NE(list, nullptr);
        form.addColumns(list, kColumns);
        parent.onNotify([this](const NMHDR& header) -> std::optional<LRESULT> {
            if (header.hwndFrom != list) return std::nullopt;
            return rows.handleNotify(header);
        });
    }
    void select(int row) {
        LVITEMW item{};
        item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }

    std::vector<std::array<std::wstring, 3>> cells{
        {L"", L"1", L"一"}, {L"", L"2", std::wstring(1000, L'长')}, {L"", L"3", L"three"}};
    std::vector<std::size_t> askedRows;
    OwnerDataList rows{[this](std::size_t row, int column) {
        askedRows.push_back(row);
        return static_cast<std::size_t>(column) < cells[row].size() ? cells[row][column] : std::wstring();
    }};
    test::TestWindow parent;
    FormLayout form{FormScaling::edges};
    HWND list = nullptr;
};

TEST_F(OwnerDataListTest, CellsComeFromTheOwnerAndAreCutToTheListsBuffer) {
    rows.showRows(list, cells.size());
    EXPECT_EQ(rows.rowCount(), 3u);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(cellText(list, 0, 2), "一");
    EXPECT_EQ(cellText(list, 2, 1), "3");
    EXPECT_EQ(cellText(list, 1, 2).size(), 3000u);  // 1000 characters of three UTF-8 bytes: none lost
    EXPECT_EQ(cellText(list, 0, 7), "");  // a column the owner lacks

    // A buffer shorter than the text gets what fits and its terminator, nothing past it.
    std::array<wchar_t, 8> buffer;
    buffer.fill(L'#');
    LVITEMW item{};
    item.iSubItem = 2;
    item.pszText = buffer.data();
    item.cchTextMax = 4;
    SendMessageW(list, LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(std::wstring(buffer.data()), L"长长长");
    EXPECT_EQ(buffer[4], L'#');

    // Rows past the count are never asked of the owner.
    askedRows.clear();
    EXPECT_EQ(cellText(list, 3, 1), "");
    EXPECT_EQ(cellText(list, -1, 1), "");
    for (std::size_t row : askedRows) EXPECT_LT(row, cells.size());
}

TEST_F(OwnerDataListTest, ShowingRowsAgainDropsTheSelectionAndTakesTheNewCount) {
    rows.showRows(list, cells.size());
    select(1);
    ASSERT_EQ(selectedRow(list), 1);
    cells.pop_back();
    rows.showRows(list, cells.size());
    EXPECT_EQ(selectedRow(list), -1);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
    askedRows.clear();
    EXPECT_EQ(cellText(list, 2, 1), "");
    for (std::size_t row : askedRows) EXPECT_LT(row, cells.size());
    rows.showRows(list, 0);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

// Typing in the list searches column 0, which these lists keep hidden: no row is ever found, even
// one whose cell holds the text.
TEST_F(OwnerDataListTest, SearchingFindsNoRow) {
    cells[0][0] = L"a";
    rows.showRows(list, cells.size());
    LVFINDINFOW find{};
    find.flags = LVFI_STRING;
    find.psz = L"a";
    EXPECT_EQ(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), -1);
}

}  // namespace
}  // namespace vorsk
