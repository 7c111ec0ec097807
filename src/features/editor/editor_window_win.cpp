#include "editor/editor_window_win.h"

#include <commctrl.h>

#include <array>

#include "common/run_paths.h"
#include "recordings/recording_library.h"
#include "common/wide.h"
#include "editor/editor_store.h"
#include "editor/event_choices.h"
#include "editor/event_texts.h"
#include "keys/key_capture_win.h"
#include "toolkit/dpi.h"
#include "toolkit/list_view.h"
#include "toolkit/number_box.h"
#include "toolkit/window_text.h"

namespace vorsk {

namespace {

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kClientWidth = 698;  // 96-DPI pixels
constexpr int kClientHeight = 308;
constexpr int kFirstLeft = 50;
constexpr int kFirstTop = 50;
constexpr int kDropDownHeight = 260;  // room for the twelve mouse choices below a choice list

enum class Kind { list, label, choice, wholeNumber, decimal, keyName, button };

struct ControlPlace {
    HWND EditorControls::*member;
    Kind kind;
    int id;
    const char* text;
    int x, y, width, height;
};

constexpr std::array kLayout{
    ControlPlace{&EditorControls::超级列表框_编辑录制文件_数据列表, Kind::list, kIdEditorList, "", 8, 8, 512, 264},
    ControlPlace{&EditorControls::透明标签1, Kind::label, kIdEditorLabelBase + 1, "来源：", 520, 8, 64, 32},
    ControlPlace{&EditorControls::组合框_来源, Kind::choice, kIdEditorSource, "", 584, 8, 104, 28},
    ControlPlace{&EditorControls::透明标签2, Kind::label, kIdEditorLabelBase + 2, "事件类型：", 520, 40, 64, 32},
    ControlPlace{&EditorControls::组合框_事件类型, Kind::choice, kIdEditorEventType, "", 584, 40, 104, 20},
    ControlPlace{&EditorControls::透明标签3, Kind::label, kIdEditorLabelBase + 3, "横坐标：", 520, 72, 64, 32},
    ControlPlace{&EditorControls::编辑框_横坐标, Kind::wholeNumber, kIdEditorX, "", 584, 72, 104, 32},
    ControlPlace{&EditorControls::透明标签4, Kind::label, kIdEditorLabelBase + 4, "纵坐标：", 520, 104, 64, 32},
    ControlPlace{&EditorControls::编辑框_纵坐标, Kind::wholeNumber, kIdEditorY, "", 584, 104, 104, 32},
    ControlPlace{&EditorControls::透明标签5, Kind::label, kIdEditorLabelBase + 5, "滚动距离：", 520, 136, 64, 32},
    ControlPlace{&EditorControls::编辑框_滚动距离, Kind::wholeNumber, kIdEditorScroll, "", 584, 136, 104, 32},
    ControlPlace{&EditorControls::透明标签6, Kind::label, kIdEditorLabelBase + 6, "按键键名：", 520, 168, 64, 32},
    ControlPlace{&EditorControls::编辑框_按键键名, Kind::keyName, kIdEditorKeyName, "", 584, 168, 104, 32},
    ControlPlace{&EditorControls::透明标签7, Kind::label, kIdEditorLabelBase + 7, "等待时间：", 520, 200, 64, 32},
    ControlPlace{&EditorControls::编辑框_等待时间, Kind::decimal, kIdEditorWait, "", 584, 200, 88, 32},
    ControlPlace{&EditorControls::透明标签8, Kind::label, kIdEditorLabelBase + 8, "秒", 674, 200, 64, 32},
    ControlPlace{&EditorControls::按钮_保存, Kind::button, kIdEditorSave, "保存", 568, 240, 80, 32},
};

struct Column {
    const char* header;
    int width;
    int format;
};
constexpr std::array<Column, kEditorColumnCount> kColumns{{
    {"", 0, LVCFMT_LEFT},
    {"#", 30, LVCFMT_CENTER},
    {"来源", 50, LVCFMT_LEFT},
    {"事件类型", 90, LVCFMT_LEFT},
    {"横坐标", 50, LVCFMT_LEFT},
    {"纵坐标", 50, LVCFMT_LEFT},
    {"滚动距离", 70, LVCFMT_LEFT},
    {"按键键名", 80, LVCFMT_LEFT},
    {"等待时间", 70, LVCFMT_LEFT},
}};

struct ClassAndStyle {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

ClassAndStyle classAndStyleOf(Kind kind) {
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    switch (kind) {
        case Kind::list:
            // Owner data: the rows are drawn from the loaded events on demand, so a recording of
            // any length shows at once.
            return {WC_LISTVIEWW, child | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA,
                    WS_EX_CLIENTEDGE};
        case Kind::label: return {WC_STATICW, child | SS_LEFT | SS_CENTERIMAGE, 0};
        case Kind::choice: return {WC_COMBOBOXW, child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0};
        case Kind::wholeNumber:
        case Kind::decimal:
            return {WC_EDITW, child | WS_TABSTOP | ES_AUTOHSCROLL | ES_CENTER, WS_EX_CLIENTEDGE};
        case Kind::keyName: return {WC_EDITW, kKeyCaptureBoxStyle, WS_EX_CLIENTEDGE};
        case Kind::button: return {WC_BUTTONW, child | WS_TABSTOP | BS_PUSHBUTTON, 0};
    }
    return {WC_STATICW, child, 0};
}

RECT placeOf(const ControlPlace& place, UINT dpi) {
    const auto s = [dpi](int v) { return scaleToDpi(v, dpi); };
    const int height = place.kind == Kind::choice ? place.height + kDropDownHeight : place.height;
    return RECT{s(place.x), s(place.y), s(place.x + place.width), s(place.y + height)};
}

void insertColumns(HWND list, UINT dpi) {
    for (int i = 0; i < kEditorColumnCount; ++i) {
        std::wstring header = widen(kColumns[i].header);
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        col.fmt = kColumns[i].format;
        col.cx = scaleToDpi(kColumns[i].width, dpi);
        col.pszText = header.data();
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&col));
    }
}

void fillChoices(HWND box, std::span<const Choice> choices) {
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const Choice& c : choices) {
        const auto index = SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(c.text).c_str()));
        if (index >= 0) SendMessageW(box, CB_SETITEMDATA, static_cast<WPARAM>(index), c.value);
    }
}

// The value of the chosen item; -1 when nothing is chosen.
int chosenValue(HWND box) {
    const auto index = SendMessageW(box, CB_GETCURSEL, 0, 0);
    if (index < 0) return -1;
    return static_cast<int>(SendMessageW(box, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

}  // namespace

void showEditorResult(const std::string& text) {
    MessageBoxW(nullptr, widen(text).c_str(), L"信息：", MB_OK | MB_TASKMODAL);
}

EditorWindow::EditorWindow(ProgramValues& values, EditorReport report)
    : values_(values), report_(std::move(report)) {}

EditorWindow::~EditorWindow() { close(); }

void EditorWindow::close() {
    if (controls_.window) DestroyWindow(controls_.window);
}

void EditorWindow::editSelectedRecording(HWND owner, HWND recordingList) {
    const int row = selectedRow(recordingList);
    if (row < 0) return;
    open(owner, cellText(recordingList, row, 2));
}

void EditorWindow::open(HWND owner, const std::string& name) {
    if (!controls_.window) {
        if (!create(owner)) return;
        ShowWindow(controls_.window, SW_SHOW);
    } else {
        if (IsIconic(controls_.window)) ShowWindow(controls_.window, SW_RESTORE);
        else SetForegroundWindow(controls_.window);
        // A mode chosen for one recording must not write its form into another.
        if (name != values_.editedRecordingName) editorMode_.clear();
    }
    values_.editedRecordingName = name;
    setWindowText(controls_.window, "编辑录制文件_" + name);
    loadEditorList();
}

bool EditorWindow::create(HWND owner) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!registerOwnedWindowClass<EditorWindow>(kClassName)) return false;

    editorMode_.clear();
    modifiedRow_.clear();
    eventTypeSource_ = -1;
    const HWND window = CreateWindowExW(0, kClassName, L"编辑录制文件", kWindowStyle, kFirstLeft, kFirstTop, kClientWidth,
                                        kClientHeight, owner, nullptr, instance, this);
    if (!window) return false;
    // The size follows the DPI, known only once the window exists.
    const SIZE outer = windowSizeForClient(scaleToDpi(kClientWidth, dpi_), scaleToDpi(kClientHeight, dpi_),
                                           kWindowStyle, 0, dpi_);
    SetWindowPos(window, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

LRESULT EditorWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND window = controls_.window;
    switch (message) {
        case WM_CREATE:
            dpi_ = dpiOfWindow(window);
            font_ = messageFontFor(dpi_);
            createControls();
            menu_.reset(CreatePopupMenu());
            AppendMenuW(menu_.get(), MF_STRING, kIdEditorMenuAdd, L"新增");
            AppendMenuW(menu_.get(), MF_STRING, kIdEditorMenuModify, L"修改");
            AppendMenuW(menu_.get(), MF_STRING, kIdEditorMenuDelete, L"删除");
            return 0;
        case WM_COMMAND:
            onCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY:
            return onNotify(*reinterpret_cast<const NMHDR*>(lParam));
        case WM_CTLCOLORSTATIC: {
            const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
            if (id <= kIdEditorLabelBase || id > kIdEditorLabelBase + 8) break;  // the read-only key box
            const auto dc = reinterpret_cast<HDC>(wParam);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_DPICHANGED: {
            dpi_ = HIWORD(wParam);
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            layout();
            return 0;
        }
        case WM_NCDESTROY:
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            controls_ = EditorControls{};
            events_.clear();
            events_.shrink_to_fit();
            menu_.reset();
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void EditorWindow::createControls() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const ControlPlace& place : kLayout) {
        const ClassAndStyle cs = classAndStyleOf(place.kind);
        const RECT r = placeOf(place, dpi_);
        const HWND control = CreateWindowExW(cs.exStyle, cs.className, widen(place.text).c_str(), cs.style, r.left, r.top,
                                             r.right - r.left, r.bottom - r.top, controls_.window,
                                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)), instance, nullptr);
        controls_.*place.member = control;
        if (font_) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        switch (place.kind) {
            case Kind::list:
                SendMessageW(control, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
                             LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
                insertColumns(control, dpi_);
                break;
            case Kind::wholeNumber: makeNumberBox(control, NumberBoxKind::WholeNumber); break;
            case Kind::decimal: makeNumberBox(control, NumberBoxKind::DecimalUntidied); break;
            case Kind::keyName: attachKeyNameCapture(control); break;
            default: break;
        }
    }
    fillChoices(controls_.组合框_来源, sourceChoices());
}

void EditorWindow::layout() {
    font_ = messageFontFor(dpi_);
    for (const ControlPlace& place : kLayout) {
        const HWND control = controls_.*place.member;
        if (font_) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        const RECT r = placeOf(place, dpi_);
        SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (int i = 0; i < kEditorColumnCount; ++i)
        SendMessageW(controls_.超级列表框_编辑录制文件_数据列表, LVM_SETCOLUMNWIDTH, i, scaleToDpi(kColumns[i].width, dpi_));
    RedrawWindow(controls_.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void EditorWindow::onCommand(int id, int code) {
    switch (id) {
        case kIdEditorSource:
            if (code == CBN_SELCHANGE) fillEventTypeChoices();
            break;
        case kIdEditorSave:
            if (code == BN_CLICKED) saveEditedEvent();
            break;
        case kIdEditorMenuAdd: beginAddEvent(); break;
        case kIdEditorMenuModify: beginModifyEvent(); break;
        case kIdEditorMenuDelete: deleteSelectedEvent(); break;
        default: break;
    }
}

LRESULT EditorWindow::onNotify(const NMHDR& header) {
    if (header.hwndFrom != controls_.超级列表框_编辑录制文件_数据列表) return 0;
    switch (header.code) {
        case LVN_GETDISPINFOW: {
            LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item;
            if (!(item.mask & LVIF_TEXT) || item.pszText == nullptr || item.cchTextMax <= 0) break;
            const bool inRange = item.iItem >= 0 && static_cast<std::size_t>(item.iItem) < events_.size();
            cellBuffer_ = inRange ? widen(cellTextOf(events_[static_cast<std::size_t>(item.iItem)], item.iSubItem))
                                  : std::wstring();
            lstrcpynW(item.pszText, cellBuffer_.c_str(), item.cchTextMax);
            break;
        }
        case LVN_ODFINDITEMW:
            // Typing in the list searches by the rows' first column, which is always empty: no match.
            return -1;
        case NM_CLICK: beginModifyEvent(); break;
        case NM_RCLICK:
        case NM_RDBLCLK:  // a right click soon after the last one arrives as a double click
            showEditorMenu();
            break;
        default: break;
    }
    return 0;
}

void EditorWindow::showEditorMenu() {
    POINT at{};
    GetCursorPos(&at);
    TrackPopupMenu(menu_.get(), TPM_RIGHTBUTTON, at.x + 3, at.y + 3, 0, controls_.window, nullptr);
}

std::optional<std::string> EditorWindow::recordingFile() const {
    return recordingFileInConfig(values_.runDirectory, values_.editedRecordingName);
}

std::string EditorWindow::currentCellText(int column) const {
    const int row = selectedRow(controls_.超级列表框_编辑录制文件_数据列表);
    if (row < 0 || static_cast<std::size_t>(row) >= events_.size()) return {};
    return cellTextOf(events_[static_cast<std::size_t>(row)], column);
}

void EditorWindow::loadEditorList() {
    const HWND list = controls_.超级列表框_编辑录制文件_数据列表;
    if (!list) return;
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    const std::optional<std::string> file = recordingFile();
    events_ = file ? loadEditorEvents(*file) : decltype(events_){};
    SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(events_.size()), 0);
    InvalidateRect(list, nullptr, TRUE);
}

void EditorWindow::clearEditorForm() {
    if (!controls_.window) return;
    SendMessageW(controls_.组合框_来源, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SendMessageW(controls_.组合框_事件类型, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    for (HWND box : {controls_.编辑框_横坐标, controls_.编辑框_纵坐标, controls_.编辑框_滚动距离, controls_.编辑框_按键键名,
                     controls_.编辑框_等待时间})
        setWindowText(box, "");
}

void EditorWindow::fillEventTypeChoices() {
    if (!controls_.window) return;
    eventTypeSource_ = chosenValue(controls_.组合框_来源);
    fillChoices(controls_.组合框_事件类型, eventTypeChoicesFor(eventTypeSource_));
}

void EditorWindow::beginAddEvent() {
    clearEditorForm();
    editorMode_ = "新增";
}

void EditorWindow::beginModifyEvent() {
    if (!controls_.window) return;
    clearEditorForm();
    // The record is remembered by its id, not its row, so that a delete above it cannot redirect
    // the save to another record.
    modifiedRow_ = currentCellText(1);
    editorMode_ = "修改";
    std::array<std::string, kEditorColumnCount> cells;
    for (int column = 0; column < kEditorColumnCount; ++column) cells[column] = currentCellText(column);
    int heldTypeSource = eventTypeSource_;
    showForm(formFromRowTexts(cells, heldTypeSource));
}

void EditorWindow::showForm(const EditorForm& form) {
    const int source = choiceIndexOf(sourceChoices(), form.sourceValue);
    if (source >= 0) {
        SendMessageW(controls_.组合框_来源, CB_SETCURSEL, static_cast<WPARAM>(source), 0);
        fillEventTypeChoices();
    }
    const int type = choiceIndexOf(eventTypeChoicesFor(eventTypeSource_), form.eventTypeValue);
    if (type >= 0) SendMessageW(controls_.组合框_事件类型, CB_SETCURSEL, static_cast<WPARAM>(type), 0);
    setWindowText(controls_.编辑框_横坐标, form.x);
    setWindowText(controls_.编辑框_纵坐标, form.y);
    setWindowText(controls_.编辑框_滚动距离, form.scrollDistance);
    setWindowText(controls_.编辑框_按键键名, form.keyName);
    setWindowText(controls_.编辑框_等待时间, form.waitSeconds);
}

void EditorWindow::deleteSelectedEvent() {
    if (!controls_.window) return;
    if (const std::optional<std::string> file = recordingFile()) deleteEventWithId(*file, currentCellText(1));
    loadEditorList();
}

EditorForm EditorWindow::readForm() const {
    EditorForm form;
    form.sourceValue = chosenValue(controls_.组合框_来源);
    form.eventTypeValue = chosenValue(controls_.组合框_事件类型);
    form.x = windowText(controls_.编辑框_横坐标);
    form.y = windowText(controls_.编辑框_纵坐标);
    form.scrollDistance = windowText(controls_.编辑框_滚动距离);
    form.keyName = windowText(controls_.编辑框_按键键名);
    form.waitSeconds = windowText(controls_.编辑框_等待时间);
    return form;
}

void EditorWindow::saveEditedEvent() {
    if (!controls_.window) return;
    // The store closes (and writes) the database before a result is shown.
    // A name leading out of the config directory (only a hand-edited index holds one) opens nothing.
    const std::optional<std::string> file = recordingFile();
    if (editorMode_ == "新增") {
        report_(file && appendEditedEvent(*file, readForm()) ? "新增成功" : "新增失败");
    } else if (editorMode_ == "修改") {
        switch (file ? modifyEventWithId(*file, modifiedRow_, readForm()) : ModifyResult::failed) {
            case ModifyResult::modified: report_("修改成功"); break;
            case ModifyResult::failed: report_("修改失败"); break;
            case ModifyResult::noMatch: break;
        }
    }
    loadEditorList();
}

}  // namespace vorsk
