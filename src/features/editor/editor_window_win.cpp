/*
 * Builds and runs the editor window on Win32: kLayout creates each control, stores its handle in
 * EditorControls through a member pointer and sets it up by kind, and handleMessage routes
 * commands, list notifications and DPI changes to the methods below. Control goes through
 * EditorModel: a menu command or a row click sets the model's mode and fills the form, and the
 * save button reads the form back and hands it to the model with the recording's file. Each save
 * and delete ends by reloading events_ from the file, from which the list draws its rows on
 * demand. When the window goes, its handles are zeroed, and most methods return at once without a
 * window.
 */
#include "editor/editor_window_win.h"

#include <commctrl.h>

#include <array>

#include "common/wide.h"
#include "editor/editor_store.h"
#include "editor/event_choices.h"
#include "editor/event_texts.h"
#include "keys/key_capture_win.h"
#include "recordings/recording_library.h"
#include "storage/failure_log_win.h"
#include "toolkit/list_view.h"
#include "toolkit/number_box.h"
#include "toolkit/window_text.h"

namespace vorsk {

namespace {

// No sizing frame or maximize box, so the user cannot resize the window; the same style goes to
// fitClient so the client area comes out at the scaled size.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kClientWidth = 698;  // 96-DPI pixels
constexpr int kClientHeight = 308;
// The window's first top-left position, passed unscaled.
constexpr int kFirstLeft = 50;
constexpr int kFirstTop = 50;

// Picks both the window class in classOf and the extra setup in createControls.
enum class Kind { list, label, choice, wholeNumber, decimal, keyName, button };

// One kLayout entry: member points at the EditorControls field that receives the handle, id is
// from editor_ids.h, text is the first caption.
struct ControlPlace {
    HWND EditorControls::*member;
    Kind kind;
    int id;
    const char* text;
    FormPlace place;
};

// Each label's id is kIdEditorLabelBase plus 1 to 8, the range WM_CTLCOLORSTATIC uses to tell
// labels apart from other static-coloured controls.
constexpr std::array kLayout{
    ControlPlace{&EditorControls::超级列表框_编辑录制文件_数据列表, Kind::list, kIdEditorList, "", {8, 8, 512, 264}},
    ControlPlace{&EditorControls::透明标签1, Kind::label, kIdEditorLabelBase + 1, "来源：", {520, 8, 64, 32}},
    ControlPlace{&EditorControls::组合框_来源, Kind::choice, kIdEditorSource, "", {584, 8, 104, 28}},
    ControlPlace{&EditorControls::透明标签2, Kind::label, kIdEditorLabelBase + 2, "事件类型：", {520, 40, 64, 32}},
    ControlPlace{&EditorControls::组合框_事件类型, Kind::choice, kIdEditorEventType, "", {584, 40, 104, 20}},
    ControlPlace{&EditorControls::透明标签3, Kind::label, kIdEditorLabelBase + 3, "横坐标：", {520, 72, 64, 32}},
    ControlPlace{&EditorControls::编辑框_横坐标, Kind::wholeNumber, kIdEditorX, "", {584, 72, 104, 32}},
    ControlPlace{&EditorControls::透明标签4, Kind::label, kIdEditorLabelBase + 4, "纵坐标：", {520, 104, 64, 32}},
    ControlPlace{&EditorControls::编辑框_纵坐标, Kind::wholeNumber, kIdEditorY, "", {584, 104, 104, 32}},
    ControlPlace{&EditorControls::透明标签5, Kind::label, kIdEditorLabelBase + 5, "滚动距离：", {520, 136, 64, 32}},
    ControlPlace{&EditorControls::编辑框_滚动距离, Kind::wholeNumber, kIdEditorScroll, "", {584, 136, 104, 32}},
    ControlPlace{&EditorControls::透明标签6, Kind::label, kIdEditorLabelBase + 6, "按键键名：", {520, 168, 64, 32}},
    ControlPlace{&EditorControls::编辑框_按键键名, Kind::keyName, kIdEditorKeyName, "", {584, 168, 104, 32}},
    ControlPlace{&EditorControls::透明标签7, Kind::label, kIdEditorLabelBase + 7, "等待时间：", {520, 200, 64, 32}},
    ControlPlace{&EditorControls::编辑框_等待时间, Kind::decimal, kIdEditorWait, "", {584, 200, 88, 32}},
    ControlPlace{&EditorControls::透明标签8, Kind::label, kIdEditorLabelBase + 8, "秒", {674, 200, 64, 32}},
    ControlPlace{&EditorControls::按钮_保存, Kind::button, kIdEditorSave, "保存", {568, 240, 80, 32}},
};

// Column 0 has no title and width 0, so it is hidden; cellTextOf gives it empty text and numbers
// the visible columns from 1.
constexpr std::array<ListColumn, kEditorColumnCount> kColumns{{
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

ControlClass classOf(Kind kind) {
    namespace cc = control_class;
    switch (kind) {
        // Owner data: the rows are drawn from the loaded events on demand, so a recording of any
        // length shows at once.
        case Kind::list: return cc::kOwnerDataList;
        case Kind::label: return cc::kLabel;
        case Kind::choice: {
            ControlClass choice = cc::kChoiceList;
            choice.dropDownHeight = 260;  // room for the twelve mouse choices
            return choice;
        }
        case Kind::wholeNumber:
        case Kind::decimal: return cc::kEdit;
        // A plain edit control with kKeyCaptureBoxStyle; attachKeyNameCapture gives it its key
        // handling in createControls.
        case Kind::keyName: return ControlClass{WC_EDITW, kKeyCaptureBoxStyle, WS_EX_CLIENTEDGE};
        case Kind::button: return cc::kButton;
    }
    // Reached only for a value outside the enum; a label is the fallback.
    return cc::kLabel;
}

// Empties the box, then adds each choice's text with its value as item data, which chosenValue
// reads back; an item that fails to be added (negative index) gets no data.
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
    // CB_GETCURSEL gives -1 with nothing selected, as after clearEditorForm.
    if (index < 0) return -1;
    return static_cast<int>(SendMessageW(box, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

}  // namespace

// Task-modal with no owner: the thread's top-level windows stay disabled until OK is pressed.
void showEditorResult(const std::string& text) {
    MessageBoxW(nullptr, widen(text).c_str(), L"信息：", MB_OK | MB_TASKMODAL);
}

EditorWindow::EditorWindow(ProgramValues& values, EditorView view, EditorReport report)
    : values_(values),
      view_(std::move(view)),
      report_(std::move(report)),
      rows_([this](std::size_t row, int column) {
          // Rows past the end of events_ are drawn empty rather than read out of range.
          return row < events_.size() ? widen(cellTextOf(events_[row], column)) : std::wstring();
      }) {}

void EditorWindow::attachWindow(HWND window) {
    controls_.window = window;
    window_.reset(window);
}

void EditorWindow::editSelectedRecording() {
    const std::optional<std::string> name = view_.selectedName ? view_.selectedName() : std::nullopt;
    if (name) open(*name);
}

void EditorWindow::open(const std::string& name) {
    // First open: create the window, whose WM_CREATE builds the controls and menu, then show it.
    if (!controls_.window) {
        if (!create(view_.owner ? view_.owner() : nullptr)) return;
        ShowWindow(controls_.window, SW_SHOW);
    } else {
        if (IsIconic(controls_.window)) ShowWindow(controls_.window, SW_RESTORE);
        else SetForegroundWindow(controls_.window);
        // A different recording drops the chosen mode, so its save needs a new add or modify
        // command; reopening the same recording keeps it.
        if (name != values_.editedRecordingName) model_.forgetMode();
    }
    // Stored before loadEditorList, which finds the file through recordingFile and this name.
    values_.editedRecordingName = name;
    setWindowText(controls_.window, "编辑录制文件_" + name);
    loadEditorList();
}

bool EditorWindow::create(HWND owner) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!registerOwnedWindowClass<EditorWindow>(kClassName)) return false;

    // A new window starts with no mode and no event-type source, whatever an earlier window left.
    model_ = EditorModel{};
    eventTypeSource_ = -1;
    // CreateWindowExW sends WM_CREATE before it returns, so the controls exist once this succeeds.
    if (!CreateWindowExW(0, kClassName, L"编辑录制文件", kWindowStyle, kFirstLeft, kFirstTop, kClientWidth,
                         kClientHeight, owner, nullptr, instance, this))
        return false;
    // The size follows the DPI, known only once the window exists.
    form_.fitClient(form_.scale(kClientWidth), form_.scale(kClientHeight), kWindowStyle);
    return true;
}

LRESULT EditorWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND window = controls_.window;
    switch (message) {
        case WM_CREATE:
            form_.attach(window);
            createControls();
            // Built once per window; its item ids come back as WM_COMMAND and go through
            // onCommand.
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
            // Only ids 521 to 528 are labels and get a transparent background; any other control
            // keeps the default colours.
            if (id <= kIdEditorLabelBase || id > kIdEditorLabelBase + 8) break;  // the read-only key box
            const auto dc = reinterpret_cast<HDC>(wParam);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            // A system colour brush is not deleted, so nothing needs freeing.
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        // The new DPI is taken first, then each control is placed again at its scaled FormPlace.
        case WM_DPICHANGED:
            form_.dpiChanged(wParam, lParam);
            form_.layOut();
            return 0;
        case WM_NCDESTROY:
            // The window goes by itself (closed by the user, or with its owner): nothing left to destroy.
            (void)window_.release();
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            // Zeroing the handles makes controls_.window null, which open tests to create a new
            // window next time.
            controls_ = EditorControls{};
            events_.clear();
            // Gives back the memory of a long recording while no window is open.
            events_.shrink_to_fit();
            menu_.reset();
            break;
        default:
            break;
    }
    // WM_NCDESTROY and every unhandled message still reach DefWindowProcW.
    return DefWindowProcW(window, message, wParam, lParam);
}

void EditorWindow::createControls() {
    for (const ControlPlace& entry : kLayout) {
        const HWND control = form_.add(classOf(entry.kind), entry.id, entry.text, entry.place);
        // The member pointer writes the handle into the field the entry names.
        controls_.*entry.member = control;
        switch (entry.kind) {
            case Kind::list:
                // Mask and value are the same, so both styles are set and other extended styles
                // are left as they are.
                SendMessageW(control, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
                             LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
                form_.addColumns(control, kColumns);
                break;
            case Kind::wholeNumber: makeNumberBox(control, NumberBoxKind::WholeNumber); break;
            case Kind::decimal: makeNumberBox(control, NumberBoxKind::DecimalUntidied); break;
            case Kind::keyName: attachKeyNameCapture(control); break;
            default: break;
        }
    }
    // Only the source box is filled here; the event-type box stays empty until a source is chosen.
    fillChoices(controls_.组合框_来源, sourceChoices());
}

void EditorWindow::onCommand(int id, int code) {
    switch (id) {
        case kIdEditorSource:
            // CB_SETCURSEL sends no CBN_SELCHANGE, which is why showForm refills the event types
            // itself.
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
    // The owner-data list answers its own requests first; only what it leaves reaches the click
    // handling.
    if (const std::optional<LRESULT> answer = rows_.handleNotify(header)) return *answer;
    switch (header.code) {
        // A left click starts a modify of whatever row is then selected, with no menu shown.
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
    // Opens 3 pixels right of and below the pointer; the chosen item arrives as WM_COMMAND at the
    // editor window.
    TrackPopupMenu(menu_.get(), TPM_RIGHTBUTTON, at.x + 3, at.y + 3, 0, controls_.window, nullptr);
}

std::optional<std::string> EditorWindow::recordingFile() const {
    return recordingFileInConfig(values_.runDirectory, values_.editedRecordingName);
}

const RecordedEvent* EditorWindow::selectedEvent() const {
    const int row = selectedRow(controls_.超级列表框_编辑录制文件_数据列表);
    // A row the list reports beyond events_ gives nullptr; the pointer into events_ holds only
    // until the next loadEditorList clears it.
    if (row < 0 || static_cast<std::size_t>(row) >= events_.size()) return nullptr;
    return &events_[static_cast<std::size_t>(row)];
}

void EditorWindow::loadEditorList() {
    const HWND list = controls_.超级列表框_编辑录制文件_数据列表;
    if (!list) return;
    const std::optional<std::string> file = recordingFile();
    // Cleared first, so a missing file shows zero rows.
    events_.clear();
    if (file) {
        // One that cannot be read lists nothing.
        if (const Status loaded = loadRecording(*file, events_); !loaded.ok())
            logFailure("editor", "the recording cannot be read: " + loaded.toString());
    }
    // The list is given only the count; it fetches cell text through rows_.
    rows_.showRows(list, events_.size());
}

void EditorWindow::clearEditorForm() {
    if (!controls_.window) return;
    // A selection of -1 clears the box's choice, which chosenValue then reads as -1.
    SendMessageW(controls_.组合框_来源, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SendMessageW(controls_.组合框_事件类型, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    for (HWND box : {controls_.编辑框_横坐标, controls_.编辑框_纵坐标, controls_.编辑框_滚动距离, controls_.编辑框_按键键名,
                     controls_.编辑框_等待时间})
        setWindowText(box, "");
}

void EditorWindow::fillEventTypeChoices() {
    if (!controls_.window) return;
    // Remembers which source the event-type box holds, so showForm looks the stored type up in the
    // same list; with no source chosen this is -1 and the box is emptied.
    eventTypeSource_ = chosenValue(controls_.组合框_来源);
    fillChoices(controls_.组合框_事件类型, eventTypeChoicesFor(eventTypeSource_));
}

void EditorWindow::beginAddEvent() {
    clearEditorForm();
    model_.beginAdd();
}

void EditorWindow::beginModifyEvent() {
    if (!controls_.window) return;
    clearEditorForm();
    // Clearing first matters for the combo boxes: showForm selects only values it finds, so an
    // unknown or empty form would otherwise leave the old choices showing.
    showForm(model_.beginModify(selectedEvent()));
}

void EditorWindow::showForm(const EditorForm& form) {
    // For a stored mouse event the mouse index is selected and the types refilled before the type
    // is sought; with an unknown source eventTypeSource_ keeps its earlier value and the type is
    // sought there.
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
    // Ok comes back with no file or no selected row; either way the list is reloaded below.
    if (const Status deleted = EditorModel::deleteEvent(recordingFile(), selectedEvent());
        !deleted.ok() && deleted.code() != StatusCode::notFound)  // a row already gone is no failure
        logFailure("editor", "an event cannot be deleted: " + deleted.toString());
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
    if (const std::optional<std::string_view> result = model_.save(recordingFile(), readForm()))
        report_(std::string(*result));
    // Reloaded even when nothing was reported, so the list always shows the file as the save left
    // it.
    loadEditorList();
}

}  // namespace vorsk
