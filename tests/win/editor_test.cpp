// The editor window against real recording files, real controls and real mouse input.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/handles_win.h"
#include "common/run_paths.h"
#include "common/wide.h"
#include "editor/editor_form.h"
#include "editor/editor_store.h"
#include "editor/event_choices.h"
#include "editor/editor_window_win.h"
#include "shared/status_assertions.h"
#include "shared/stored_recordings.h"
#include "toolkit/list_view.h"
#include "recordings/storage_setup.h"
#include "shell/main_window_win.h"
#include "toolkit/window_text.h"
#include "support/message_pump.h"
#include "support/temp_run_dir.h"
#include "support/test_window.h"

namespace vorsk {
namespace {

using test::pumpUntil;

std::string fileBytes(const std::string& path) {
    std::ifstream in(std::filesystem::path(widen(path)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

EventList threeEvents() {
    return {{0, 1, 512, 10, 11, 0, 0, 100, 0}, {0, 2, 256, 0, 0, 0, 65, 120, 0}, {0, 1, 524, 5, 6, 0, 0, 1001, 0x20000}};
}

void sendMouse(DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof in);
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override { values.runDirectory = test::makeTempRunDir(L"ed", true); }
    void TearDown() override {
        editor.close();
        test::pumpMessages();
        test::removeRunDir(values.runDirectory);
    }

    std::string path(const std::string& name = "rec") const { return recordingPath(values.runDirectory, name); }
    void openWith(const EventList& events, const std::string& name = "rec") {
        ASSERT_OK(saveRecording(path(name), events));
        editor.open(name);
        ASSERT_NE(editor.hwnd(), nullptr);
        SetForegroundWindow(editor.hwnd());
        ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == editor.hwnd(); }));
    }
    const EditorControls& c() const { return editor.controls(); }
    HWND list() const { return c().超级列表框_编辑录制文件_数据列表; }
    int rowCount() const { return static_cast<int>(SendMessageW(list(), LVM_GETITEMCOUNT, 0, 0)); }
    std::vector<std::string> column(int col) const {
        std::vector<std::string> out;
        for (int row = 0; row < rowCount(); ++row) out.push_back(cellText(list(), row, col));
        return out;
    }
    void select(int row) {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    void menu(int id) { SendMessageW(editor.hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    void choose(HWND box, const char* text) {
        const auto index = SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(widen(text).c_str()));
        ASSERT_GE(index, 0) << text;
        SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(editor.hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(box));
    }
    std::vector<std::string> choices(HWND box) const {
        std::vector<std::string> out;
        const auto n = SendMessageW(box, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            wchar_t text[64] = {};
            SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.push_back(narrow(text));
        }
        return out;
    }
    std::string chosen(HWND box) const {
        const auto i = SendMessageW(box, CB_GETCURSEL, 0, 0);
        if (i < 0) return "";
        wchar_t text[64] = {};
        SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        return narrow(text);
    }
    void save() { SendMessageW(c().按钮_保存, BM_CLICK, 0, 0); }
    // The form as the controls show it: the chosen items' values and the boxes' texts.
    EditorForm shownForm() const {
        const auto value = [](HWND box) {
            const auto i = SendMessageW(box, CB_GETCURSEL, 0, 0);
            return i < 0 ? -1 : static_cast<int>(SendMessageW(box, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
        };
        return EditorForm{value(c().组合框_来源), value(c().组合框_事件类型), windowText(c().编辑框_横坐标),
                          windowText(c().编辑框_纵坐标), windowText(c().编辑框_滚动距离),
                          windowText(c().编辑框_按键键名), windowText(c().编辑框_等待时间)};
    }
    // A real click with the left or right button in the list, at a row's first visible cell or
    // below the last row.
    void clickList(int row, bool right) {
        RECT r{};
        if (row >= 0) {
            r.top = 1;  // column 1: column 0 is zero wide
            r.left = LVIR_BOUNDS;
            SendMessageW(list(), LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        } else {
            GetClientRect(list(), &r);
            r.top = r.bottom - 10;
            r.bottom = r.bottom - 4;
        }
        POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(list(), &at);
        SetCursorPos(at.x, at.y);
        sendMouse(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
        sendMouse(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
    }

    ProgramValues values;
    std::vector<std::string> reports;
    EditorWindow editor{values, EditorView{}, [this](const std::string& text) { reports.push_back(text); }};
};

TEST_F(EditorTest, OpensWithEveryRowAndItsTexts) {
    openWith(threeEvents());
    EXPECT_EQ(windowText(editor.hwnd()), "编辑录制文件_rec");
    EXPECT_EQ(values.editedRecordingName, "rec");
    EXPECT_EQ(column(1), (std::vector<std::string>{"1", "2", "3"}));
    const std::vector<std::string> second{"", "2", "键盘", "按下", "0", "0", "0", "A键", "0.12"};
    for (int col = 0; col < 9; ++col) EXPECT_EQ(cellText(list(), 1, col), second[col]) << col;
    EXPECT_EQ(cellText(list(), 2, 3), "上侧键弹起");
    EXPECT_EQ(editor.model().mode(), EditorMode::none);
    EXPECT_EQ(choices(c().组合框_来源), (std::vector<std::string>{"鼠标", "键盘"}));
    EXPECT_TRUE(choices(c().组合框_事件类型).empty());

    // A missing recording shows an empty list and nothing else.
    editor.open("gone");
    EXPECT_EQ(rowCount(), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(EditorTest, AddAppendsAfterTheLastIdAndKeepsTheMode) {
    openWith(threeEvents());
    menu(kIdEditorMenuAdd);
    EXPECT_EQ(editor.model().mode(), EditorMode::add);
    choose(c().组合框_来源, "鼠标");
    choose(c().组合框_事件类型, "移动");
    setWindowText(c().编辑框_横坐标, "100");
    setWindowText(c().编辑框_纵坐标, "200");
    setWindowText(c().编辑框_等待时间, "0.5");
    save();
    EXPECT_EQ(reports, std::vector<std::string>{"新增成功"});
    EXPECT_EQ(column(1), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(selectedRow(list()), -1);
    EXPECT_EQ(testing::storedEvents(path()).back(), (RecordedEvent{4, 1, 512, 100, 200, 0, 0, 500, 0}));
    save();  // the form and the mode stay: another record
    EXPECT_EQ(column(1), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(cellText(list(), 4, 8), "0.5");
}

TEST_F(EditorTest, AddToAnEmptyRecordingAndAfterDeletingTheHighest) {
    openWith({});
    menu(kIdEditorMenuAdd);
    choose(c().组合框_来源, "键盘");
    choose(c().组合框_事件类型, "弹起");
    setWindowText(c().编辑框_按键键名, "A键");
    save();
    save();
    EXPECT_EQ(column(1), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(testing::storedEvents(path()).front(), (RecordedEvent{1, 2, 257, 0, 0, 0, 65, 0, 0}));
    select(1);
    menu(kIdEditorMenuDelete);
    EXPECT_EQ(column(1), std::vector<std::string>{"1"});
    EXPECT_EQ(editor.model().mode(), EditorMode::add);  // a delete leaves the mode
    save();
    EXPECT_EQ(column(1), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(reports, (std::vector<std::string>{"新增成功", "新增成功", "新增成功"}));
}

TEST_F(EditorTest, NothingChangesWithoutASelectionOrACommand) {
    openWith(threeEvents());
    const std::string before = fileBytes(path());
    save();  // right after opening
    menu(kIdEditorMenuDelete);  // nothing selected
    EXPECT_EQ(fileBytes(path()), before);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(rowCount(), 3);

    // An add into a recording that has gone reports the failure.
    menu(kIdEditorMenuAdd);
    ASSERT_TRUE(DeleteFileW(widen(path()).c_str()));
    save();
    EXPECT_EQ(reports, std::vector<std::string>{"新增失败"});
    EXPECT_EQ(rowCount(), 0);
}

// A hand-edited index can hold a name that climbs out of config; such a name must not open the
// index itself (config\..\luzhi.EDB names luzhi.edb, file names being compared without case).
TEST_F(EditorTest, ANameLeadingOutOfConfigOpensAndChangesNothing) {
    const std::string outside = values.runDirectory + "\\luzhi.edb";
    ASSERT_OK(saveRecording(outside, threeEvents()));
    const std::string before = fileBytes(outside);
    editor.open("..\\luzhi");
    ASSERT_NE(editor.hwnd(), nullptr);
    EXPECT_EQ(rowCount(), 0);
    menu(kIdEditorMenuAdd);
    save();
    EXPECT_EQ(reports, std::vector<std::string>{"新增失败"});
    EXPECT_EQ(fileBytes(outside), before);
}

TEST_F(EditorTest, AClickedRowIsRewrittenEvenAfterARowAboveIsDeleted) {
    openWith(threeEvents());
    clickList(2, false);
    ASSERT_TRUE(pumpUntil([&] { return editor.model().mode() == EditorMode::modify; }));
    EXPECT_EQ(editor.model().modifiedId(), 3);
    // The released side button is offered as "上侧键放开"; the untouched row stays as it is.
    EXPECT_EQ(chosen(c().组合框_来源), "鼠标");
    EXPECT_EQ(chosen(c().组合框_事件类型), "上侧键放开");
    EXPECT_EQ(windowText(c().编辑框_等待时间), "1.001");
    save();
    EXPECT_EQ(reports, std::vector<std::string>{"修改成功"});
    EXPECT_EQ(testing::storedEvents(path()), (EventList{{1, 1, 512, 10, 11, 0, 0, 100, 0}, {2, 2, 256, 0, 0, 0, 65, 120, 0},
                                                   {3, 1, 524, 5, 6, 0, 0, 1001, 0x20000}}));

    select(0);
    menu(kIdEditorMenuDelete);
    ASSERT_EQ(column(1), (std::vector<std::string>{"2", "3"}));
    setWindowText(c().编辑框_等待时间, "9");
    save();
    EXPECT_EQ(testing::storedEvents(path()), (EventList{{2, 2, 256, 0, 0, 0, 65, 120, 0}, {3, 1, 524, 5, 6, 0, 0, 9000, 0x20000}}));

    // Once the clicked record is gone, a save changes nothing and says nothing.
    select(1);
    menu(kIdEditorMenuDelete);
    const std::string before = fileBytes(path());
    reports.clear();
    save();
    EXPECT_EQ(fileBytes(path()), before);
    EXPECT_TRUE(reports.empty());
}

// The modify command shows in the real controls the form the model makes for the row's event:
// for every kind of row, after rows of each source (the event-type list keeps its choices when a
// row's source is not one of the choices).
TEST_F(EditorTest, ModifyShowsTheModelsFormForEveryKindOfRow) {
    constexpr int kUpper = 0x20000, kLower = 0x10000;
    const EventList events = {
        {0, 1, 512, -5, 7, 0, 0, 0, 0},       {0, 3, 523, 1, 1, 0, 0, 1, kUpper},  // after a mouse row
        {0, 1, 513, 0, 0, 0, 0, 999, 0},      {0, 1, 514, 0, 0, 0, 0, 1000, 0},
        {0, 1, 519, 0, 0, 0, 0, 1001, 0},     {0, 1, 520, 0, 0, 0, 0, 123456, 0},
        {0, 1, 516, 0, 0, 0, 0, -250, 0},     {0, 1, 517, 0, 0, 0, 0, 2147483647, 0},
        {0, 1, 522, 0, 0, -120, 0, 16, -7864320},
        {0, 1, 523, 0, 0, 0, 0, 0, kUpper},   {0, 1, 524, 0, 0, 0, 0, 0, kUpper},
        {0, 1, 523, 0, 0, 0, 0, 0, kLower},   {0, 1, 524, 0, 0, 0, 0, 0, kLower},
        {0, 1, 523, 0, 0, 0, 0, 0, 0},        {0, 1, 524, 0, 0, 0, 0, 0, 0x30000},
        {0, 1, 526, 0, 0, 0, 0, 0, 0},        {0, 1, 256, 0, 0, 0, 0, 0, 0},
        {0, 2, 256, 0, 0, 0, 65, 120, 0},     {0, -1, 0, 0, 0, 0, 0, -2147483647 - 1, 0},  // after a key row
        {0, 2, 257, 0, 0, 0, 20, 16, 0},      {0, 2, 260, 0, 0, 0, 164, 0, 0},
        {0, 2, 261, 0, 0, 0, 18, 0, 0},       {0, 2, 512, -2147483647 - 1, 2147483647, 0, 3, 1, 0},
        {0, 0, 512, 0, 0, 0, 0, 0, 0},
    };
    openWith(events);
    ASSERT_EQ(rowCount(), static_cast<int>(events.size()));
    const EventList stored = testing::storedEvents(path());
    int held = -1;  // the source whose event-type choices the list holds
    for (int row = 0; row < rowCount(); ++row) {
        select(row);
        menu(kIdEditorMenuModify);
        const EditorForm expected = formOfEvent(stored[static_cast<std::size_t>(row)]);
        if (expected.sourceValue >= 0) held = expected.sourceValue;
        EXPECT_EQ(shownForm(), expected) << "row " << row;
        EXPECT_EQ(choices(c().组合框_事件类型).size(), eventTypeChoicesFor(held).size()) << "row " << row;
        EXPECT_EQ(editor.model().modifiedId(), row + 1);
    }
}

TEST_F(EditorTest, ArrowKeysMoveTheSelectionWithoutFillingTheForm) {
    openWith(threeEvents());
    clickList(0, false);
    ASSERT_TRUE(pumpUntil([&] { return editor.model().modifiedId() == 1; }));
    ASSERT_EQ(GetFocus(), list());
    keybd_event(VK_DOWN, 0, 0, 0);
    keybd_event(VK_DOWN, 0, KEYEVENTF_KEYUP, 0);
    ASSERT_TRUE(pumpUntil([&] { return selectedRow(list()) == 1; }));
    EXPECT_EQ(editor.model().modifiedId(), 1);
    EXPECT_EQ(windowText(c().编辑框_横坐标), "10");
    // A typed letter searches the rows; none matches, so the selection stays.
    keybd_event('Z', 0, 0, 0);
    keybd_event('Z', 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_DOWN, 0, 0, 0);
    keybd_event(VK_DOWN, 0, KEYEVENTF_KEYUP, 0);
    ASSERT_TRUE(pumpUntil([&] { return selectedRow(list()) != 1; }));
    EXPECT_EQ(selectedRow(list()), 2);
}

// The popup menu runs its own loop; a timer of this thread sees it and closes it.
thread_local bool menuSeen = false;
void CALLBACK closeMenu(HWND, UINT, UINT_PTR, DWORD) {
    const HWND popup = FindWindowW(L"#32768", nullptr);
    if (popup && IsWindowVisible(popup)) {
        menuSeen = true;
        EndMenu();
    }
}

TEST_F(EditorTest, RightClickOnARowOrBelowTheRowsShowsTheMenu) {
    openWith(threeEvents());
    for (int row : {1, -1}) {
        menuSeen = false;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, closeMenu);
        clickList(row, true);
        EXPECT_TRUE(pumpUntil([] { return menuSeen; })) << "row " << row;
        KillTimer(nullptr, timer);
    }
    EXPECT_EQ(editor.model().mode(), EditorMode::none);  // the menu alone runs no command
    // Two right clicks in quick succession: the second comes as a double click and shows it too.
    for (int click = 0; click < 2; ++click) {
        menuSeen = false;
        const UINT_PTR timer = SetTimer(nullptr, 0, 10, closeMenu);
        clickList(1, true);
        EXPECT_TRUE(pumpUntil([] { return menuSeen; })) << "click " << click;
        KillTimer(nullptr, timer);
    }
}

TEST_F(EditorTest, ChoiceListsFollowTheSource) {
    openWith({});
    choose(c().组合框_来源, "鼠标");
    EXPECT_EQ(choices(c().组合框_事件类型).size(), 12u);
    choose(c().组合框_事件类型, "下侧键放开");
    choose(c().组合框_来源, "键盘");
    EXPECT_EQ(choices(c().组合框_事件类型), (std::vector<std::string>{"按下", "弹起"}));
    EXPECT_EQ(chosen(c().组合框_事件类型), "");
    choose(c().组合框_来源, "鼠标");
    EXPECT_EQ(choices(c().组合框_事件类型).front(), "移动");
    EXPECT_EQ(chosen(c().组合框_事件类型), "");
    // Clearing the form keeps the choices.
    menu(kIdEditorMenuAdd);
    EXPECT_EQ(choices(c().组合框_事件类型).size(), 12u);
    EXPECT_EQ(chosen(c().组合框_来源), "");
}

TEST_F(EditorTest, FormBoxesFilterAndTidy) {
    openWith({});
    const HWND x = c().编辑框_横坐标;
    for (wchar_t ch : std::wstring(L"12a3")) SendMessageW(x, WM_CHAR, ch, 0);
    EXPECT_EQ(windowText(x), "123");
    struct Case { HWND box; const char* typed; const char* after; };
    const Case cases[] = {
        {x, "99999999999", "2147483647"}, {x, "-99999999999", "-2147483648"}, {x, "0", ""},
        {c().编辑框_纵坐标, "-5", "-5"}, {c().编辑框_滚动距离, "abc", ""},
        {c().编辑框_等待时间, "1.50", "1.50"},  // the decimal box keeps its text
    };
    for (const Case& k : cases) {
        setWindowText(k.box, k.typed);
        SendMessageW(k.box, WM_KILLFOCUS, 0, 0);
        EXPECT_EQ(windowText(k.box), k.after) << k.typed;
    }
    const HWND wait = c().编辑框_等待时间;
    setWindowText(wait, "");
    for (wchar_t ch : std::wstring(L"1.5s")) SendMessageW(wait, WM_CHAR, ch, 0);
    EXPECT_EQ(windowText(wait), "1.5");
    // The key box takes keys, not characters.
    const HWND key = c().编辑框_按键键名;
    SendMessageW(key, WM_CHAR, L'x', 0);
    EXPECT_EQ(windowText(key), "");
    SendMessageW(key, WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(windowText(key), "A键");
}

// At a new DPI every control is placed again at its 96-DPI edges scaled (a choice list's closed
// height is the system's), and the list's columns follow.
TEST_F(EditorTest, ADpiChangePlacesEveryControlAgain) {
    openWith(threeEvents());
    RECT suggested{40, 30, 40 + 1100, 30 + 520};
    SendMessageW(editor.hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    const auto s = [](int v) { return MulDiv(v, 144, 96); };
    struct Case { HWND control; int x, y, width, height; };
    const Case cases[] = {
        {list(), 8, 8, 512, 264},                  {c().透明标签1, 520, 8, 64, 32},
        {c().组合框_来源, 584, 8, 104, 0},          {c().透明标签2, 520, 40, 64, 32},
        {c().组合框_事件类型, 584, 40, 104, 0},     {c().透明标签3, 520, 72, 64, 32},
        {c().编辑框_横坐标, 584, 72, 104, 32},      {c().透明标签4, 520, 104, 64, 32},
        {c().编辑框_纵坐标, 584, 104, 104, 32},     {c().透明标签5, 520, 136, 64, 32},
        {c().编辑框_滚动距离, 584, 136, 104, 32},   {c().透明标签6, 520, 168, 64, 32},
        {c().编辑框_按键键名, 584, 168, 104, 32},   {c().透明标签7, 520, 200, 64, 32},
        {c().编辑框_等待时间, 584, 200, 88, 32},    {c().透明标签8, 674, 200, 64, 32},
        {c().按钮_保存, 568, 240, 80, 32},
    };
    for (const Case& k : cases) {
        RECT r{};
        GetWindowRect(k.control, &r);
        MapWindowPoints(HWND_DESKTOP, editor.hwnd(), reinterpret_cast<POINT*>(&r), 2);
        const int id = GetDlgCtrlID(k.control);
        EXPECT_EQ(r.left, s(k.x)) << id;
        EXPECT_EQ(r.top, s(k.y)) << id;
        EXPECT_EQ(r.right, s(k.x + k.width)) << id;
        if (k.height) {
            EXPECT_EQ(r.bottom, s(k.y + k.height)) << id;
        }
    }
    EXPECT_EQ(SendMessageW(list(), LVM_GETCOLUMNWIDTH, 3, 0), s(90));
    RECT outer{};
    GetWindowRect(editor.hwnd(), &outer);
    EXPECT_EQ(outer.left, 40);
    EXPECT_EQ(outer.right, 40 + 1100);
}

TEST_F(EditorTest, OpeningAnotherRecordingForgetsTheMode) {
    ASSERT_OK(saveRecording(path("other"), threeEvents()));
    openWith(threeEvents());
    menu(kIdEditorMenuAdd);
    const HWND first = editor.hwnd();
    editor.open("rec");  // the same recording keeps the mode
    EXPECT_EQ(editor.model().mode(), EditorMode::add);
    editor.open("other");
    EXPECT_EQ(editor.hwnd(), first);
    EXPECT_EQ(windowText(editor.hwnd()), "编辑录制文件_other");
    EXPECT_EQ(editor.model().mode(), EditorMode::none);
    const std::string before = fileBytes(path("other"));
    save();
    EXPECT_EQ(fileBytes(path("other")), before);
    EXPECT_TRUE(reports.empty());
}

// The editor opened from the main window's recording menu, for a recording the list shows.
class EditorFromMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        values.runDirectory = test::makeTempRunDir(L"ed", true);
        main = std::make_unique<MainWindow>(values);
        prepareStorage(values.runDirectory);  // as the start-up does
        ASSERT_TRUE(main->create(SW_SHOWNOACTIVATE));
        ASSERT_OK(saveRecording(recordingPath(values.runDirectory, "录制1"), threeEvents()));
    }
    void TearDown() override {
        main.reset();
        test::pumpMessages();
        // WM_QUIT from the main window's destruction stays in the queue of this test thread.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
        test::removeRunDir(values.runDirectory);
    }
    // Lists the recording and selects its row.
    void listAndSelect() {
        ASSERT_OK(addIndexRow(indexPath(values.runDirectory), {1, "录制1", "1秒", ""}));
        main->refreshRecordingList();
        LVITEMW item{};
        item.stateMask = item.state = LVIS_SELECTED;
        SendMessageW(main->controls().超级列表框_鼠标录制_录制列表, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
    }
    void command() { SendMessageW(main->hwnd(), WM_COMMAND, MAKEWPARAM(kIdMenuEditRecording, 0), 0); }
    static std::vector<HWND> editors() {
        std::vector<HWND> found;
        for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, EditorWindow::kClassName, nullptr)) != nullptr;)
            found.push_back(w);
        return found;
    }

    ProgramValues values;
    std::unique_ptr<MainWindow> main;
};

// The recording menu of the main window opens one editor window owned by it.
TEST_F(EditorFromMainWindow, MenuItemOpensOneOwnedWindow) {
    command();
    EXPECT_TRUE(editors().empty()) << "no recording is selected";

    listAndSelect();
    command();
    std::vector<HWND> open = editors();
    ASSERT_EQ(open.size(), 1u);
    const HWND editor = open.front();
    EXPECT_EQ(GetWindow(editor, GW_OWNER), main->hwnd());
    EXPECT_EQ(windowText(editor), "编辑录制文件_录制1");
    RECT r{};
    GetWindowRect(editor, &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 50);
    RECT client{};
    GetClientRect(editor, &client);
    const UINT dpi = GetDeviceCaps(GetDC(nullptr), LOGPIXELSX);
    EXPECT_EQ(client.right, MulDiv(698, dpi, 96));
    EXPECT_EQ(client.bottom, MulDiv(308, dpi, 96));
    const HWND rows = GetDlgItem(editor, kIdEditorList);
    EXPECT_EQ(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0), 3);

    ShowWindow(editor, SW_MINIMIZE);
    command();
    EXPECT_EQ(editors(), std::vector<HWND>{editor});
    EXPECT_FALSE(IsIconic(editor));

    main->stopActivities();
    EXPECT_TRUE(editors().empty());
    DestroyWindow(main->hwnd());
    test::pumpMessages();
}

// Each window is held by one owner until it goes, however it goes: closed by the user, with the
// main window that owns it, or with the objects that hold them.
TEST_F(EditorFromMainWindow, EveryWindowIsHeldUntilItGoes) {
    const long held = liveResources<handle_traits::Window>();
    listAndSelect();
    command();
    ASSERT_EQ(editors().size(), 1u);
    EXPECT_EQ(liveResources<handle_traits::Window>(), held + 1);
    SendMessageW(editors().front(), WM_CLOSE, 0, 0);  // the user closes the editor
    EXPECT_TRUE(editors().empty());
    EXPECT_EQ(main->editor().hwnd(), nullptr);
    EXPECT_EQ(liveResources<handle_traits::Window>(), held);

    command();
    ASSERT_EQ(editors().size(), 1u);
    DestroyWindow(main->hwnd());  // the editor goes with the window that owns it
    EXPECT_TRUE(editors().empty());
    EXPECT_EQ(main->hwnd(), nullptr);
    EXPECT_EQ(main->editor().hwnd(), nullptr);
    EXPECT_EQ(liveResources<handle_traits::Window>(), held - 1);

    main = std::make_unique<MainWindow>(values);
    prepareStorage(values.runDirectory);  // as the start-up does
    ASSERT_TRUE(main->create(SW_SHOWNOACTIVATE));
    EXPECT_EQ(liveResources<handle_traits::Window>(), held);
    listAndSelect();
    command();
    ASSERT_EQ(editors().size(), 1u);
    main.reset();  // both go with the objects that hold them
    EXPECT_TRUE(editors().empty());
    EXPECT_EQ(FindWindowExW(nullptr, nullptr, MainWindow::kClassName, nullptr), nullptr);
    EXPECT_EQ(liveResources<handle_traits::Window>(), held - 1);
}

// The result box itself: plain, modal for the whole thread, caption "信息：". A timer of this thread
// reads whichever dialog box is up and closes it, so a wrong caption fails instead of hanging.
struct SeenBox {
    std::string caption, text;
    bool otherWindowEnabled = true;
};
thread_local SeenBox boxSeen;
thread_local HWND otherWindow = nullptr;
BOOL CALLBACK readAndCloseBox(HWND w, LPARAM) {
    wchar_t cls[16] = {};
    GetClassNameW(w, cls, 16);
    if (std::wstring(cls) != L"#32770" || !IsWindowVisible(w)) return TRUE;
    wchar_t text[64] = {};
    GetDlgItemTextW(w, 0xFFFF, text, 64);  // the static text of a message box
    boxSeen = {windowText(w), narrow(text), IsWindowEnabled(otherWindow) != FALSE};
    EndDialog(w, IDOK);
    return FALSE;
}
void CALLBACK closeResultBox(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), readAndCloseBox, 0); }

TEST(EditorResultBox, ShowsTheTextWithItsCaptionModalForTheThread) {
    test::TestWindow other;
    otherWindow = other.hwnd();
    boxSeen = {};
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, closeResultBox);
    showEditorResult("修改成功");
    KillTimer(nullptr, timer);
    EXPECT_EQ(boxSeen.caption, "信息：");
    EXPECT_EQ(boxSeen.text, "修改成功");
    EXPECT_FALSE(boxSeen.otherWindowEnabled);
    EXPECT_TRUE(IsWindowEnabled(other.hwnd()));
}

}  // namespace
}  // namespace vorsk
