#include "shell/main_window_win.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/number_text.h"
#include "common/on_scope_exit.h"
#include "common/run_paths.h"
#include "common/wide.h"
#include "keys/key_capture_win.h"
#include "common/dll_search_win.h"
#include "recordings/recording_library.h"
#include "toolkit/list_view.h"
#include "toolkit/number_box.h"
#include "shell/main_window_title.h"
#include "shell/play_hand_over.h"
#include "shell/settings_binding_win.h"
#include "settings/activity_keys.h"
#include "settings/settings_dialog_win.h"
#include "toolkit/monitors_win.h"
#include "toolkit/point_picker_win.h"
#include "toolkit/timed_message.h"
#include "toolkit/window_text.h"
#include "recordings/failure_texts.h"
#include "storage/failure_log_win.h"

namespace vorsk {

namespace {

// A key of the mode that the input hook acted on: the KeyAction in wParam; lParam 1 when the last
// such key came up.
constexpr UINT kModeKeyMessage = WM_APP + 2;

// The clicker's ticker sent the last of "N clicks": the run in wParam.
constexpr UINT kClickLimitMessage = WM_APP + 3;
// The safety stop saw the user take over.
constexpr UINT kUserTookOverMessage = WM_APP + 4;

// The options are written this long after the last change, so that typing writes once.
constexpr UINT_PTR kSaveSettingsTimer = 1;
constexpr UINT kSaveSettingsDelayMs = 1000;

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kPageNone = -1;

enum class Kind { button, radio, check, label, edit, numberEdit, decimalEdit, decimalRaw, keyBox, list, tab };

// The tab page's area of the form: the pages' controls are placed relative to it.
constexpr int kPageArea = 1;

// One control of the layout: positions are 96-DPI pixels, relative to the client area for the top
// row and to the tab page for the pages.
struct ControlSpec {
    HWND MainControls::*member;
    Kind kind;
    int id;
    const char* text;
    int page;
    FormPlace place;
};

constexpr std::array kLayout{
    ControlSpec{&MainControls::按钮_菜单_鼠标连点, Kind::button, kIdModeAutoClick, "鼠标连点", kPageNone, {8, 8, 80, 32}},
    ControlSpec{&MainControls::按钮_菜单_鼠标键盘录制, Kind::button, kIdModeRecordReplay, "鼠标键盘录制", kPageNone, {96, 8, 96, 32}},
    ControlSpec{&MainControls::按钮_菜单_设置, Kind::button, kIdSettingsButton, "设置", kPageNone, {200, 8, 64, 32}},

    ControlSpec{&MainControls::单选框_鼠标连点_鼠标左键, Kind::radio, kIdLeftButton, "鼠标左键", 0, {16, 8, 72, 32}},
    ControlSpec{&MainControls::单选框_鼠标连点_鼠标中键, Kind::radio, kIdMiddleButton, "鼠标中键", 0, {136, 8, 72, 32}},
    ControlSpec{&MainControls::单选框_鼠标连点_鼠标右键, Kind::radio, kIdRightButton, "鼠标右键", 0, {256, 8, 72, 32}},
    ControlSpec{&MainControls::单选框_鼠标连点_键盘按键, Kind::radio, kIdKeyboardOption, "键盘按键", 0, {16, 48, 72, 32}},
    ControlSpec{&MainControls::编辑框_鼠标连点_键盘按键, Kind::keyBox, kIdKeyBox, "", 0, {96, 48, 232, 32}},
    ControlSpec{&MainControls::透明标签1, Kind::label, kIdLabelBase + 1, "每次点击间隔时间：", 0, {16, 88, 112, 32}},
    ControlSpec{&MainControls::编辑框_鼠标连点_间隔时间, Kind::decimalEdit, kIdIntervalBox, "0.01", 0, {128, 88, 32, 32}},
    ControlSpec{&MainControls::透明标签2, Kind::label, kIdLabelBase + 2, "秒", 0, {160, 88, 24, 32}},
    ControlSpec{&MainControls::按钮_鼠标连点_连点开关, Kind::button, kIdAutoClickToggle, kAutoClickStartCaption, 0, {208, 88, 120, 32}},
    ControlSpec{&MainControls::选择框_鼠标连点_点击固定位置, Kind::check, kIdFixedPointCheck, "点击固定位置", 0, {16, 128, 112, 32}},
    ControlSpec{&MainControls::编辑框_鼠标连点_固定位置X, Kind::numberEdit, kIdPointXBox, "", 0, {128, 128, 40, 32}},
    ControlSpec{&MainControls::编辑框_鼠标连点_固定位置Y, Kind::numberEdit, kIdPointYBox, "", 0, {176, 128, 40, 32}},
    ControlSpec{&MainControls::按钮_鼠标连点_选取位置, Kind::button, kIdPickPointButton, "选取位置", 0, {224, 128, 104, 32}},
    ControlSpec{&MainControls::选择框_鼠标连点_点击次数达到, Kind::check, kIdClickLimitCheck, "点击次数达到", 0, {16, 168, 112, 32}},
    ControlSpec{&MainControls::编辑框_鼠标连点_点击次数, Kind::numberEdit, kIdClickLimitBox, "", 0, {128, 168, 56, 32}},
    ControlSpec{&MainControls::透明标签9, Kind::label, kIdLabelBase + 9, "次后停止", 0, {192, 168, 64, 32}},

    ControlSpec{&MainControls::超级列表框_鼠标录制_录制列表, Kind::list, kIdRecordingList, "", 1, {8, 8, 328, 72}},
    ControlSpec{&MainControls::透明标签5, Kind::label, kIdLabelBase + 5, "右键上方列表可修改或删除录制文件", 1, {8, 88, 192, 32}},
    ControlSpec{&MainControls::按钮_鼠标录制_录制开关, Kind::button, kIdRecordToggle, kRecordIdleCaption, 1, {208, 88, 130, 32}},
    ControlSpec{&MainControls::透明标签3, Kind::label, kIdLabelBase + 3, "回放次数：", 1, {8, 128, 64, 32}},
    ControlSpec{&MainControls::编辑框_鼠标录制_回放次数, Kind::numberEdit, kIdPlayCountBox, "1", 1, {72, 128, 32, 32}},
    ControlSpec{&MainControls::透明标签4, Kind::label, kIdLabelBase + 4, "次", 1, {104, 128, 24, 32}},
    ControlSpec{&MainControls::选择框_鼠标录制_无限循环, Kind::check, kIdEndlessLoop, "无限循环", 1, {136, 128, 72, 32}},
    ControlSpec{&MainControls::按钮_鼠标录制_回放开关, Kind::button, kIdPlaybackToggle, kPlaybackIdleCaption, 1, {208, 128, 129, 32}},
    ControlSpec{&MainControls::选择框_鼠标录制_操作增加随机间隔, Kind::check, kIdRandomExtra, "每次操作增加随机间隔(防检测)", 1, {8, 168, 200, 32}},
    ControlSpec{&MainControls::编辑框_鼠标录制_操作增加随机间隔_最小间隔, Kind::decimalRaw, kIdRandomMinBox, "0.01", 1, {208, 168, 40, 32}},
    ControlSpec{&MainControls::透明标签7, Kind::label, kIdLabelBase + 7, "~", 1, {248, 168, 24, 32}},
    ControlSpec{&MainControls::编辑框_鼠标录制_操作增加随机间隔_最大间隔, Kind::decimalRaw, kIdRandomMaxBox, "0.10", 1, {272, 168, 40, 32}},
    ControlSpec{&MainControls::透明标签8, Kind::label, kIdLabelBase + 8, "秒", 1, {312, 168, 24, 32}},
};

// The tab control: 96-DPI position and the least size of its page area (the pages' extent).
constexpr RECT kTabRect{8, 48, 8 + 344, 48 + 208};
constexpr int kPageExtentWidth = 338 + 6;
constexpr int kPageExtentHeight = 200 + 6;
constexpr int kMargin = 8;

constexpr std::array kRecordingListColumns{
    ListColumn{"", 0, LVCFMT_LEFT},
    ListColumn{"#", 30, LVCFMT_CENTER},
    ListColumn{"文件名", 95, LVCFMT_LEFT},
    ListColumn{"时长", 50, LVCFMT_CENTER},
    ListColumn{"录制时间", 130, LVCFMT_CENTER},
};

ControlClass classOf(Kind kind) {
    namespace cc = control_class;
    switch (kind) {
        case Kind::button: return cc::kButton;
        case Kind::radio: return cc::kRadio;
        case Kind::check: return cc::kCheck;
        case Kind::label: return cc::kLabel;
        case Kind::keyBox: return ControlClass{WC_EDITW, kKeyCaptureBoxStyle, WS_EX_CLIENTEDGE};
        case Kind::edit:
        case Kind::numberEdit:
        case Kind::decimalEdit:
        case Kind::decimalRaw: return cc::kEdit;
        case Kind::list: return cc::kOwnerDataList;
        case Kind::tab: return cc::kTab;
    }
    return cc::kLabel;
}

void insertTabPage(HWND tab, int index, const char* title) {
    std::wstring text = widen(title);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(tab, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

AutoClickView MainWindow::autoClickView() {
    AutoClickView view;
    view.intervalText = [this] { return decimalBoxText(settings_.intervalSeconds); };
    view.options = [this] {
        AutoClickOptions options;
        options.keyboardChecked = settings_.clickSource == ClickSource::key;
        options.leftChecked = settings_.clickSource == ClickSource::left;
        options.middleChecked = settings_.clickSource == ClickSource::middle;
        options.rightChecked = settings_.clickSource == ClickSource::right;
        if (settings_.clickAtPoint) options.point = settings_.clickPoint;
        return options;
    };
    view.keyText = [this] { return clickKeyText(settings_.clickKey); };
    view.showCaption = [this](std::string_view caption) { setWindowText(controls_.按钮_鼠标连点_连点开关, caption); };
    view.key = [this] { return settings_.autoClickKey; };
    view.start = [this] {
        AutoClickStart start = autoClickStartOf(settings_);
        start.intervalText = decimalBoxText(settings_.intervalSeconds);
        return start;
    };
    view.monitors = [] { return monitorRects(); };
    view.showNotice = [this](std::string_view text) {
        TimedMessageOptions options;
        options.title = "友情提醒";
        options.owner = controls_.window;
        showTimedMessage(std::string(text), options);
    };
    // The ticker's thread: only a post, the window stops it on its own thread.
    view.limitReached = [this](std::uint64_t run) {
        PostMessageW(controls_.window, kClickLimitMessage, static_cast<WPARAM>(run), 0);
    };
    return view;
}

RecorderView MainWindow::recorderView() {
    RecorderView view;
    view.dialogOwner = [this] { return controls_.window; };
    view.showCaption = [this](std::string_view caption) { setWindowText(controls_.按钮_鼠标录制_录制开关, caption); };
    view.recordKey = [this] { return settings_.recordKey; };
    view.buttonRect = [this] {
        RECT r{};
        GetWindowRect(controls_.按钮_鼠标录制_录制开关, &r);
        return ScreenRect{r.left, r.top, r.right, r.bottom};
    };
    return view;
}

PlayerView MainWindow::playerView() {
    PlayerView view;
    view.settings = [this] {
        PlaybackSettings s;
        s.count = settings_.replayCount;
        s.endless = settings_.endless;
        s.randomExtra = settings_.randomExtra;
        s.lowerMs = readMillisecondsInt32(settings_.randomMinText);
        s.upperMs = readMillisecondsInt32(settings_.randomMaxText);
        s.speed = settings_.replaySpeed;
        return s;
    };
    view.selectedName = [this] { return selectedRecordingName(); };
    view.showCaption = [this](std::string_view caption) { setWindowText(controls_.按钮_鼠标录制_回放开关, caption); };
    view.key = [this] { return settings_.replayKey; };
    return view;
}

EditorView MainWindow::editorView() {
    EditorView view;
    view.owner = [this] { return controls_.window; };
    view.selectedName = [this] { return selectedRecordingName(); };
    return view;
}

std::optional<std::string> MainWindow::selectedRecordingName() const {
    const HWND list = controls_.超级列表框_鼠标录制_录制列表;
    const int row = selectedRow(list);
    if (row < 0) return std::nullopt;
    return cellText(list, row, kRecordingListNameColumn);
}

MainWindow::MainWindow(ProgramValues& values, ExchangePrompts exchangePrompts)
    : values_(values),
      safetyHook_(kUserTookOverMessage), exchange_(values, [this] { refreshRecordingList(); }, std::move(exchangePrompts)) {
    player_.setOnEnded([this](ReplayOutcome outcome) { onReplayEnded(outcome); });
}

void MainWindow::attachWindow(HWND window) {
    controls_.window = window;
    safetyHook_.setWindow(window);
    window_.reset(window);
}

bool MainWindow::create(int showCommand) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!registerOwnedWindowClass<MainWindow>(kClassName)) return false;

    // Created hidden at its 96-DPI size; the creation handler sizes it for the real DPI.
    const HWND window = CreateWindowExW(0, kClassName, widen(kMainWindowTitle).c_str(), kWindowStyle, 50, 50, 365,
                                        293, nullptr, nullptr, instance, this);
    if (!window) return false;
    placeFromSettings();
    ShowWindow(window, showCommand);
    // The record/replay page is hidden at start: its controls and the list are made once the
    // auto-click page shows, before any message is handled, so that the window appears sooner.
    createControls(1);
    showSettings(controls_, settings_);
    showCaptions();
    refreshRecordingList();
    UpdateWindow(window);
    return true;
}

LRESULT MainWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND window = controls_.window;
    switch (message) {
        case WM_CREATE:
            onCreate();
            return 0;
        case WM_COMMAND:
            onCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_NOTIFY:
            return onNotify(*reinterpret_cast<const NMHDR*>(lParam));
        case WM_DROPFILES:
            onDropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_CTLCOLORSTATIC: {
            const auto dc = reinterpret_cast<HDC>(wParam);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(labelBrush());
        }
        case kUserTookOverMessage:
            onUserTookOver();
            return 0;
        case kClickLimitMessage:
            autoClick_.limitReached(static_cast<std::uint64_t>(wParam));
            syncModeKeys();
            return 0;
        case WM_EXITSIZEMOVE:
            rememberPosition();
            return 0;
        case WM_TIMER:
            if (wParam != kSaveSettingsTimer) return DefWindowProcW(window, message, wParam, lParam);
            KillTimer(window, kSaveSettingsTimer);
            saveSettings(true);
            return 0;
        case WM_DPICHANGED:
            form_.dpiChanged(wParam, lParam);
            layout();
            return 0;
        case WM_COPYDATA:
            return onCopyData(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        case WM_HOTKEY:
            if (!hotkeys_.handle(wParam)) return DefWindowProcW(window, message, wParam, lParam);
            return 0;
        case kModeKeyMessage:
            if (lParam == 1) {
                syncModeKeys();
            } else {
                runKeyAction(static_cast<KeyAction>(wParam));
            }
            return 0;
        case WM_DESTROY:
            onDestroy();
            return 0;
        case WM_NCDESTROY:
            // The window goes by itself (closed by the user, or by a test): nothing left to destroy.
            (void)window_.release();
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            controls_ = MainControls{};
            PostQuitMessage(0);
            return DefWindowProcW(window, message, wParam, lParam);
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

void MainWindow::onCreate() {
    form_.attach(controls_.window);
    createTab();
    createControls(kPageNone);
    createControls(0);
    fitWindowToLayout();
    recordingMenu_.reset(CreatePopupMenu());
    AppendMenuW(recordingMenu_.get(), MF_STRING, kIdMenuEditRecording, widen("编辑录制文件").c_str());
    AppendMenuW(recordingMenu_.get(), MF_STRING, kIdMenuDeleteRecording, widen("删除录制文件").c_str());
    AppendMenuW(recordingMenu_.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(recordingMenu_.get(), MF_STRING, kIdMenuExportRecording, widen("导出录制文件…").c_str());
    AppendMenuW(recordingMenu_.get(), MF_STRING, kIdMenuImportRecording, widen("导入录制文件…").c_str());
    // Files dropped on the recording list are imported; the shell sends the drop to this window,
    // the nearest one that accepts files.
    DragAcceptFiles(controls_.window, TRUE);
    // The record/replay page's controls come later (create()); they show the options then.
    showSettings(controls_, settings_);
    enterMode(settings_.mode);
    // refreshRecordingList runs in create(), once the record/replay page exists.
}

void MainWindow::onDestroy() {
    // Closing the window stops a replay this copy was started for. Said here: the replay thread
    // is only joined by the exit clean-up, and the controls it reads its options from go first,
    // so it may well report an end of its own then.
    if (closeWhenReplayEnds_ && !replayExit_) replayExit_ = ExitCode::stopped;
    if (keyPolicy_) keyPolicy_->release();
    if (safetyHooked_) inputHooks_.detach(HookSlot::userInput);
    safetyHooked_ = false;
}

void MainWindow::createTab() {
    const HWND tab = form_.addUnplaced(control_class::kTab, kIdTab, "");
    controls_.高级选择夹1 = tab;
    insertTabPage(tab, 0, "鼠标连点");
    insertTabPage(tab, 1, "鼠标录制");
    placeTab();
}

void MainWindow::placeTab() {
    const auto s = [this](int v) { return form_.scale(v); };
    const HWND tab = controls_.高级选择夹1;
    // The page area must hold the pages' extent whatever height the system gives the tab headers.
    RECT tabRect{s(kTabRect.left), s(kTabRect.top), s(kTabRect.right), s(kTabRect.bottom)};
    RECT page = tabRect;
    SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    const int growX = s(kPageExtentWidth) - (page.right - page.left);
    const int growY = s(kPageExtentHeight) - (page.bottom - page.top);
    if (growX > 0) { tabRect.right += growX; page.right += growX; }
    if (growY > 0) { tabRect.bottom += growY; page.bottom += growY; }
    // Bottom of the Z order: the page controls are its siblings and paint over it.
    SetWindowPos(tab, HWND_BOTTOM, tabRect.left, tabRect.top, tabRect.right - tabRect.left,
                 tabRect.bottom - tabRect.top, SWP_NOACTIVATE);
    tabRect_ = tabRect;
    form_.setAreaOrigin(kPageArea, POINT{page.left, page.top});
}

void MainWindow::createControls(int page) {
    const auto shownPage = static_cast<int>(SendMessageW(controls_.高级选择夹1, TCM_GETCURSEL, 0, 0));
    for (const ControlSpec& entry : kLayout) {
        if (entry.page != page) continue;
        ControlClass kind = classOf(entry.kind);
        if (entry.member == &MainControls::单选框_鼠标连点_鼠标左键) kind.style |= WS_GROUP;
        if (entry.member == &MainControls::编辑框_鼠标连点_键盘按键) kind.style |= WS_GROUP;
        // A caption with a long key name wraps onto a second line (the settings dialog refuses
        // keys whose captions need more).
        if (entry.id == kIdAutoClickToggle || entry.id == kIdRecordToggle || entry.id == kIdPlaybackToggle)
            kind.style |= BS_MULTILINE;
        if (entry.page != kPageNone && entry.page != shownPage) kind.style &= ~WS_VISIBLE;
        const HWND control = form_.add(kind, entry.id, entry.text, entry.place,
                                       entry.page == kPageNone ? FormLayout::kClientArea : kPageArea);
        controls_.*entry.member = control;
        switch (entry.kind) {
            case Kind::numberEdit: makeNumberBox(control, NumberBoxKind::WholeNumber); break;
            case Kind::decimalEdit: makeNumberBox(control, NumberBoxKind::Decimal); break;
            case Kind::decimalRaw: makeNumberBox(control, NumberBoxKind::DecimalUntidied); break;
            case Kind::keyBox:
                attachKeyCapture(control, [this, control](int key, Modifiers modifiers) {
                    settings_.clickKey = {key, modifiers};
                    captureKeyCombo(control, key, modifiers);
                    settingsChanged();
                });
                break;
            case Kind::list:
                SendMessageW(control, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
                             LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
                form_.addColumns(control, kRecordingListColumns);
                break;
            default: break;
        }
    }
}

void MainWindow::fitWindowToLayout() {
    // The client area holds the whole layout, whatever frame the system draws.
    const int margin = form_.scale(kMargin);
    form_.fitClient(tabRect_.right + margin, tabRect_.bottom + margin, kWindowStyle);
}

void MainWindow::layout() {
    placeTab();
    fitWindowToLayout();
    form_.layOut();
}

void MainWindow::showPage(int page) {
    SendMessageW(controls_.高级选择夹1, TCM_SETCURSEL, page, 0);
    for (const ControlSpec& entry : kLayout) {
        if (entry.page == kPageNone) continue;
        ShowWindow(controls_.*entry.member, entry.page == page ? SW_SHOWNA : SW_HIDE);
    }
}

HBRUSH MainWindow::labelBrush() const {
    // Labels, option buttons and check boxes sit on the tab page: a themed tab page is drawn in
    // the window colour, a classic one in the button face colour.
    using IsAppThemedFn = BOOL(WINAPI*)();
    static const auto isAppThemed = [] {
        // Stays loaded for the program's lifetime.
        const HMODULE uxtheme = loadSystemLibrary(L"uxtheme.dll");
        return uxtheme ? reinterpret_cast<IsAppThemedFn>(
                             reinterpret_cast<void*>(GetProcAddress(uxtheme, "IsAppThemed")))
                       : nullptr;
    }();
    const bool themed = isAppThemed && isAppThemed();
    return GetSysColorBrush(themed ? COLOR_WINDOW : COLOR_BTNFACE);
}

void MainWindow::onAutoClickOptionCommand(int id, int code) {
    switch (id) {
        case kIdLeftButton:
        case kIdMiddleButton:
        case kIdRightButton:
        case kIdKeyboardOption:
            if (code == BN_CLICKED) autoClick_.optionsChanged();
            break;
        case kIdKeyBox:
        case kIdPointXBox:
        case kIdPointYBox:
            if (code == EN_CHANGE) autoClick_.optionsChanged();
            break;
        case kIdFixedPointCheck:
            if (code == BN_CLICKED) autoClick_.optionsChanged();
            break;
        default: break;
    }
}

void MainWindow::onPlayerOptionCommand(int id, int code) {
    switch (id) {
        case kIdEndlessLoop:
            if (code != BN_CLICKED) return;
            break;
        case kIdRandomExtra:
            if (code != BN_CLICKED) return;
            break;
        case kIdPlayCountBox:
        case kIdRandomMinBox:
        case kIdRandomMaxBox:
            if (code != EN_CHANGE) return;
            break;
        default: return;
    }
    player_.settingsChanged();
}

void MainWindow::onCommand(int id, int code, HWND) {
    if (takeSetting(controls_, id, code, settings_)) settingsChanged();
    onPlayerOptionCommand(id, code);
    onAutoClickOptionCommand(id, code);
    if (code != BN_CLICKED && code != 0) return;
    switch (id) {
        case kIdModeAutoClick: enterAutoClickMode(); break;
        case kIdModeRecordReplay: enterRecordReplayMode(); break;
        case kIdSettingsButton: chooseKeys(); break;
        case kIdPickPointButton: pickClickPoint(); break;
        case kIdAutoClickToggle: toggleAutoClick(); break;
        case kIdRecordToggle: toggleRecording(RecordToggleBy::button); break;
        case kIdPlaybackToggle: togglePlayback(); break;
        case kIdMenuEditRecording: editSelectedRecording(); break;
        case kIdMenuDeleteRecording: deleteSelectedRecording(); break;
        case kIdMenuExportRecording: exportSelectedRecording(); break;
        case kIdMenuImportRecording: importRecordingFiles(); break;
        default: break;
    }
}

LRESULT MainWindow::onNotify(const NMHDR& header) {
    if (header.hwndFrom == controls_.超级列表框_鼠标录制_录制列表)
        if (const auto answer = recordingList_.handleNotify(header)) return *answer;
    if (header.hwndFrom == controls_.高级选择夹1 && header.code == TCN_SELCHANGE) {
        // Choosing a page by its header only shows it; the hotkeys follow the mode buttons.
        showPage(static_cast<int>(SendMessageW(controls_.高级选择夹1, TCM_GETCURSEL, 0, 0)));
    } else if (header.hwndFrom == controls_.超级列表框_鼠标录制_录制列表 &&
               (header.code == NM_RCLICK || header.code == NM_RDBLCLK)) {
        // A right click soon after the menu closed arrives as a double click: it is a right click too.
        showRecordingMenu();
    }
    return 0;
}

void MainWindow::showRecordingMenu() {
    POINT at{};
    GetCursorPos(&at);
    TrackPopupMenu(recordingMenu_.get(), TPM_RIGHTBUTTON, at.x + 3, at.y + 3, 0, controls_.window, nullptr);
}

void MainWindow::enterAutoClickMode() { enterMode(HotkeyMode::autoClick); }
void MainWindow::enterRecordReplayMode() { enterMode(HotkeyMode::recordReplay); }

void MainWindow::enterMode(HotkeyMode mode) {
    mode_ = mode;
    if (controls_.window) keyPolicy().renew(modeKeysState());
    if (settings_.mode != mode) {
        settings_.mode = mode;
        settingsChanged();
    }
    syncModeKeys();
    showPage(mode == HotkeyMode::autoClick ? 0 : 1);
}

ModeKeysState MainWindow::modeKeysState() const {
    return {mode_, autoClick_.state().running(), player_.state().playing(),
            ModeKeyChoice{settings_.recordKey, settings_.replayKey, settings_.autoClickKey}};
}

void MainWindow::showCaptions() {
    // Only a caption that changes is set: the buttons are not repainted for nothing.
    const auto show = [](HWND button, const std::string& caption) {
        if (windowText(button) != caption) setWindowText(button, caption);
    };
    show(controls_.按钮_鼠标连点_连点开关, autoClickToggleCaption(settings_.autoClickKey, autoClick_.state().running()));
    show(controls_.按钮_鼠标录制_录制开关, recordToggleCaption(settings_.recordKey, recorder_.state().recording()));
    show(controls_.按钮_鼠标录制_回放开关, replayToggleCaption(settings_.replayKey, player_.state().playing()));
}

void MainWindow::pickClickPoint() {
    const std::optional<POINT> picked = pickScreenPoint(controls_.window);
    if (!picked) return;
    settings_.clickPoint = ScreenPoint{picked->x, picked->y};
    showSettings(controls_, settings_);
    settingsChanged();
    autoClick_.optionsChanged();
}

void MainWindow::chooseKeys() {
    SettingsDialogHost host;
    // While the dialog is open the keys are the dialog's: F8 or a side button can be chosen again.
    host.releaseKeys = [this] { keyPolicy().release(); };
    host.restoreKeys = [this] { keyPolicy().resume(modeKeysState()); };
    const std::optional<Settings> chosen = showSettingsDialog(controls_.window, settings_, host);
    if (!chosen || *chosen == settings_) return;
    settings_ = *chosen;
    settingsChanged();
    // The new keys act at once, also while something runs.
    keyPolicy().renew(modeKeysState());
    syncSafetyStop();
    showCaptions();
}

ModeKeyPolicy& MainWindow::keyPolicy() {
    if (!keyBindings_) {
        keyBindings_ = std::make_unique<ModeKeyBindings>(hotkeys_, inputHooks_, controls_.window, kModeKeyMessage,
                                                         [this](KeyAction action) { runKeyAction(action); });
        keyPolicy_ = std::make_unique<ModeKeyPolicy>(*keyBindings_);
    }
    return *keyPolicy_;
}

void MainWindow::syncModeKeys() {
    if (!controls_.window) return;
    keyPolicy().sync(modeKeysState());
    syncSafetyStop();
}

void MainWindow::syncSafetyStop() {
    const ModeKeysState state = modeKeysState();
    const bool wanted = settings_.stopOnUserInput && state.activityRunning();
    if (wanted && !safetyHooked_) {
        safetyHook_.arm(state.mode, state.keys);
        safetyHooked_ = inputHooks_.attach(HookSlot::userInput, safetyHook_, HookKinds{true, true});
    } else if (wanted) {
        safetyHook_.setModeKeys(state.mode, state.keys);
    } else if (safetyHooked_) {
        inputHooks_.detach(HookSlot::userInput);
        safetyHooked_ = false;
    }
}

void MainWindow::onUserTookOver() {
    if (!safetyHooked_) return;  // a late report of a run that has ended
    // Each stop releases what its activity holds.
    if (player_.state().phase() == PlayerPhase::playing) togglePlayback();
    if (autoClick_.state().running()) toggleAutoClick();
}

void MainWindow::runKeyAction(KeyAction action) {
    switch (action) {
        case KeyAction::toggleRecording: toggleRecording(RecordToggleBy::stopKey); break;
        case KeyAction::togglePlayback: togglePlayback(); break;
        case KeyAction::stopPlayback:
            // A stop only stops: pressed as the replay ends, it starts nothing again.
            if (player_.state().phase() == PlayerPhase::playing) togglePlayback();
            break;
        case KeyAction::toggleAutoClick: toggleAutoClick(); break;
        case KeyAction::stopAutoClick:
            if (autoClick_.state().running()) toggleAutoClick();
            break;
        case KeyAction::none: break;
    }
}

void MainWindow::toggleAutoClick() {
    autoClick_.toggle();
    syncModeKeys();
}
void MainWindow::toggleRecording(RecordToggleBy by) { recorder_.toggleRecording(by); }
void MainWindow::togglePlayback() {
    // While a recording's name is asked for, F4 does nothing: the events await their save.
    if (recorder_.isNaming()) return;
    player_.togglePlayback();
    syncModeKeys();
}
void MainWindow::refreshRecordingList() {
    recordingList_.refresh(controls_.超级列表框_鼠标录制_录制列表, values_.runDirectory);
}
void MainWindow::editSelectedRecording() { editor_.editSelectedRecording(); }
void MainWindow::deleteSelectedRecording() {
    recordingList_.deleteSelected(controls_.超级列表框_鼠标录制_录制列表, values_.runDirectory);
}
void MainWindow::onReplayEnded(ReplayOutcome outcome) {
    syncModeKeys();
    if (!closeWhenReplayEnds_ || replayExit_) return;
    replayExit_ = exitCodeOf(outcome);
    // Posted: the end is reported from inside the player, which must return before the window goes.
    PostMessageW(controls_.window, WM_CLOSE, 0, 0);
}

LRESULT MainWindow::onCopyData(const COPYDATASTRUCT& data) {
    if (data.dwData != kPlayRequestTag) return FALSE;
    const std::string_view text(static_cast<const char*>(data.lpData), data.lpData ? data.cbData : 0);
    const std::optional<PlayRequest> request = decodePlayRequest(text);
    const ExitCode answer = request ? playRequested(*request) : ExitCode::badUsage;
    return replyOf(answer);
}

ExitCode MainWindow::playRequested(const PlayRequest& request) {
    // A request that arrives while the window is still being made finds no list yet.
    if (!controls_.超级列表框_鼠标录制_录制列表) return ExitCode::busy;
    const ExitCode answer = handOverAnswer(recorder_.state().phase(), player_.state().phase());
    if (answer != ExitCode::done) return answer;
    // The mode the request needs is not the user's choice: the options keep the mode they had.
    const HotkeyMode chosenMode = settings_.mode;
    enterRecordReplayMode();
    settings_.mode = chosenMode;
    refreshRecordingList();
    if (!selectRecording(request.name)) return ExitCode::noSuchRecording;
    // The request's settings are its replay's own: the boxes and the file stay as they are.
    if (!recorder_.isNaming()) {
        player_.togglePlayback(playbackSettingsOf(request));
        syncModeKeys();
    }
    return player_.state().phase() == PlayerPhase::playing ? ExitCode::done : ExitCode::noSuchRecording;
}

bool MainWindow::selectRecording(const std::string& name) {
    const HWND list = controls_.超级列表框_鼠标录制_录制列表;
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
        if (cellText(list, row, kRecordingListNameColumn) != name) continue;
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
        SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
        return true;
    }
    return false;
}

void MainWindow::settingsChanged() {
    if (store_ && controls_.window) SetTimer(controls_.window, kSaveSettingsTimer, kSaveSettingsDelayMs, nullptr);
}

void MainWindow::saveSettings(bool tellUser) {
    if (!store_ || settings_ == store_->base()) return;
    const Status saved = store_->save(settings_);
    if (saved.ok()) return;
    logFailure("settings", "the settings cannot be saved: " + saved.toString() + " " + std::string(saved.detail()));
    // Said once a run: the program goes on with what it has, and the next change tries again.
    if (!tellUser || saveFailureShown_) return;
    saveFailureShown_ = true;
    TimedMessageOptions options;
    options.title = "友情提醒";
    options.owner = controls_.window;
    showTimedMessage(settingsSaveFailureMessage(saved), options);
}

void MainWindow::saveSettingsAtExit() {
    if (controls_.window) KillTimer(controls_.window, kSaveSettingsTimer);
    saveSettings(false);
}

void MainWindow::placeFromSettings() {
    const HWND window = controls_.window;
    if (!settings_.windowPosition || !window) return;
    RECT frame{};
    GetWindowRect(window, &frame);
    const int x = settings_.windowPosition->x, y = settings_.windowPosition->y;
    // Only where the title bar can be grabbed: a monitor unplugged since leaves it at 50, 50.
    const RECT titleBar{x, y, x + (frame.right - frame.left), y + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME)};
    if (MonitorFromRect(&titleBar, MONITOR_DEFAULTTONULL) == nullptr) return;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::rememberPosition() {
    const HWND window = controls_.window;
    if (!window || IsIconic(window) || IsZoomed(window)) return;
    RECT frame{};
    GetWindowRect(window, &frame);
    const WindowPosition now{frame.left, frame.top};
    if (settings_.windowPosition == now) return;
    settings_.windowPosition = now;
    settingsChanged();
}

void MainWindow::exportSelectedRecording() { exchange_.exportRecording(controls_.window, selectedRecordingName()); }
void MainWindow::importRecordingFiles() { exchange_.chooseAndImport(controls_.window); }

void MainWindow::onDropFiles(HDROP drop) {
    std::vector<std::string> paths;
    {
        // Released before the first dialog, so that the program the files came from is not kept waiting.
        const OnScopeExit finish([drop] { DragFinish(drop); });
        POINT at{};
        DragQueryPoint(drop, &at);  // client coordinates of this window
        const HWND list = controls_.超级列表框_鼠标录制_录制列表;
        RECT listRect{};
        GetWindowRect(list, &listRect);
        MapWindowPoints(HWND_DESKTOP, controls_.window, reinterpret_cast<POINT*>(&listRect), 2);
        if (list && IsWindowVisible(list) && PtInRect(&listRect, at)) paths = droppedFiles(drop);
    }
    exchange_.importFiles(controls_.window, paths);
}

void MainWindow::stopActivities() {
    autoClick_.stop();
    recorder_.stopActivities();
    player_.stop();
    editor_.close();
}

}  // namespace vorsk
