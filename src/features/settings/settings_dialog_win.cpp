#include "settings/settings_dialog_win.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/on_scope_exit.h"
#include "keys/key_capture_win.h"
#include "keys/side_button_capture_win.h"
#include "playback/replay_speed.h"
#include "settings/activity_keys.h"
#include "storage/failure_log_win.h"
#include "toolkit/dpi.h"
#include "toolkit/form_layout.h"
#include "toolkit/number_box.h"
#include "toolkit/window_text.h"

namespace vorsk {

namespace {

static_assert(VK_XBUTTON1 == kVirtualKeySideBack && VK_XBUTTON2 == kVirtualKeySideForward);

constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// One row of the form per key: its label, its capture box and, under the box, why it is refused.
struct KeyRow {
    const char* label;
    int labelId;
    int boxId;
    int reasonId;
    ActivityKey Settings::*key;
    std::string ActivityKeysVerdict::*reason;
};

constexpr std::array kKeyRows{
    KeyRow{"录制/停止录制：", kSettingsRecordLabelId, kSettingsRecordKeyBoxId, kSettingsRecordReasonId,
           &Settings::recordKey, &ActivityKeysVerdict::record},
    KeyRow{"回放/停止回放：", kSettingsReplayLabelId, kSettingsReplayKeyBoxId, kSettingsReplayReasonId,
           &Settings::replayKey, &ActivityKeysVerdict::replay},
    KeyRow{"连点/停止连点：", kSettingsAutoClickLabelId, kSettingsAutoClickKeyBoxId, kSettingsAutoClickReasonId,
           &Settings::autoClickKey, &ActivityKeysVerdict::autoClick},
};

// The form in 96-DPI pixels. Rows go down from the top, each as tall as it needs; the buttons
// follow the last row, so further options are rows added before them.
constexpr int kMargin = 16;
constexpr int kClientWidth = 440;
constexpr int kLabelWidth = 104;
constexpr int kFieldLeft = kMargin + kLabelWidth;
constexpr int kFieldWidth = kClientWidth - kMargin - kFieldLeft;
constexpr int kControlHeight = 32;
// Two lines of the message font: a long reason wraps rather than run past the dialog.
constexpr int kReasonHeight = 34;
constexpr int kKeyRowHeight = kControlHeight + 2 + kReasonHeight + 6;
constexpr int kSpeedBoxWidth = 56;
constexpr int kUnitWidth = 24;
constexpr int kButtonWidth = 80;
constexpr int kDefaultsButtonWidth = 88;
constexpr int kButtonGap = 16;

namespace cc = control_class;
constexpr ControlClass kKeyBox{WC_EDITW, kKeyCaptureBoxStyle, WS_EX_CLIENTEDGE};
constexpr ControlClass kReason{WC_STATICW, cc::kChild | SS_LEFT | SS_NOPREFIX};
constexpr ControlClass kOkButton{WC_BUTTONW, cc::kChild | WS_TABSTOP | BS_DEFPUSHBUTTON};

// A template without controls: the form makes them once the dialog's DPI is known.
std::vector<WORD> emptyDialogTemplate(std::wstring_view title) {
    std::vector<WORD> t;
    const auto dword = [&t](DWORD d) {
        t.push_back(LOWORD(d));
        t.push_back(HIWORD(d));
    };
    dword(kDialogStyle);
    dword(0);  // extended style
    t.insert(t.end(), {0 /* controls */, 0, 0, 0, 0 /* x, y, cx, cy */, 0 /* no menu */, 0 /* dialog class */});
    t.insert(t.end(), title.begin(), title.end());
    t.push_back(0);
    return t;
}

// The work area of the monitor nearest `window`.
RECT workAreaNear(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) return info.rcWork;
    RECT primary{0, 0, 800, 600};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &primary, 0);
    return primary;
}

class SettingsDialog {
public:
    SettingsDialog(HWND owner, const Settings& current, const SettingsDialogHost& host)
        : owner_(owner), chosen_(current), host_(host) {}

    // The dialog's answer once it has closed.
    std::optional<Settings> run() {
        const std::vector<WORD> dialogTemplate = emptyDialogTemplate(L"设置");
        const INT_PTR answer =
            DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()),
                                    owner_, &SettingsDialog::procedure, reinterpret_cast<LPARAM>(this));
        if (answer == -1) logSystemFailure("settings dialog", "DialogBoxIndirectParamW", GetLastError());
        if (answer != IDOK) return std::nullopt;
        return chosen_;
    }

private:
    static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        try {
            if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            auto* self = reinterpret_cast<SettingsDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
            return self ? self->handle(dialog, message, wParam, lParam) : FALSE;
        } catch (...) {
            // Nothing may unwind into the dialog manager.
            logCurrentException("settings dialog");
            return FALSE;
        }
    }

    INT_PTR handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            case WM_INITDIALOG:
                dialog_ = dialog;
                open();
                return FALSE;  // the focus is set
            case WM_COMMAND:
                return onCommand(LOWORD(wParam));
            case WM_CTLCOLORSTATIC:
                return colourKeyBox(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
            case WM_DPICHANGED:
                form_.dpiChanged(wParam, lParam);
                form_.layOut();
                fitClient();
                return TRUE;
            default:
                return FALSE;
        }
    }

    void open() {
        leaveDpiChangesToDialog(dialog_);
        // Over its owner first, so that the form takes the DPI of the monitor it will show on.
        placeWindow();
        form_.attach(dialog_);
        createControls();
        placeWindow();
        // The focus on "确定", not in a key box: there Enter and Esc would be keys to capture, not
        // "确定" and "取消". WM_NEXTDLGCTL keeps the dialog manager's default button in step.
        SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog_, IDOK)), TRUE);
    }

    void createControls() {
        int top = kMargin;
        for (std::size_t row = 0; row < kKeyRows.size(); ++row) {
            const KeyRow& entry = kKeyRows[row];
            form_.add(cc::kLabel, entry.labelId, entry.label, {kMargin, top, kLabelWidth, kControlHeight});
            const ActivityKey& key = chosen_.*entry.key;
            const HWND box = form_.add(kKeyBox, entry.boxId, activityKeyText(key), {kFieldLeft, top, kFieldWidth, kControlHeight});
            form_.add(kReason, entry.reasonId, "", {kFieldLeft, top + kControlHeight + 2, kFieldWidth, kReasonHeight});
            attachKeyCapture(box, [this, row](int keyCode, Modifiers modifiers) {
                choose(row, ActivityKey{keyCode, modifiers});
            });
            attachSideButtonCapture(box, [this, row](int virtualKey) { choose(row, ActivityKey{virtualKey}); });
            top += kKeyRowHeight;
        }
        // The replay's speed: a decimal box, read and checked on "确定".
        form_.add(cc::kLabel, kSettingsSpeedLabelId, "回放速度：", {kMargin, top, kLabelWidth, kControlHeight});
        const HWND speed = form_.add(cc::kEdit, kSettingsSpeedBoxId, replaySpeedText(chosen_.replaySpeed),
                                     {kFieldLeft, top, kSpeedBoxWidth, kControlHeight});
        makeNumberBox(speed, NumberBoxKind::DecimalUntidied);
        form_.add(cc::kLabel, kSettingsSpeedUnitId, "倍", {kFieldLeft + kSpeedBoxWidth + 4, top, kUnitWidth, kControlHeight});
        form_.add(kReason, kSettingsSpeedReasonId, "", {kFieldLeft, top + kControlHeight + 2, kFieldWidth, kReasonHeight});
        top += kKeyRowHeight;
        const HWND stop = form_.add(cc::kCheck, kSettingsStopOnInputId, "回放或连点时，动鼠标或按键就停止",
                                    {kMargin, top, kClientWidth - 2 * kMargin, kControlHeight});
        SendMessageW(stop, BM_SETCHECK, chosen_.stopOnUserInput ? BST_CHECKED : BST_UNCHECKED, 0);
        top += kControlHeight + 16;
        // In reading order, which is the tab order: "恢复默认" on the left, "确定" and "取消" on the right.
        const int cancelLeft = kClientWidth - kMargin - kButtonWidth;
        const int okLeft = cancelLeft - kButtonGap - kButtonWidth;
        form_.add(cc::kButton, kSettingsDefaultsButtonId, "恢复默认", {kMargin, top, kDefaultsButtonWidth, kControlHeight});
        form_.add(kOkButton, IDOK, "确定", {okLeft, top, kButtonWidth, kControlHeight});
        form_.add(cc::kButton, IDCANCEL, "取消", {cancelLeft, top, kButtonWidth, kControlHeight});
        clientHeight_ = top + kControlHeight + kMargin;
    }

    SIZE windowSize() const {
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(dialog_, GWL_STYLE));
        const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(dialog_, GWL_EXSTYLE));
        return windowSizeForClient(form_.scale(kClientWidth), form_.scale(clientHeight_), style, exStyle, form_.dpi());
    }

    // Sizes the dialog for the form and centres it over its owner, within the owner's work area.
    void placeWindow() {
        const SIZE size = windowSize();
        RECT over{};
        if (!owner_ || !GetWindowRect(owner_, &over)) over = workAreaNear(owner_);
        const RECT work = workAreaNear(owner_ ? owner_ : dialog_);
        const LONG x = std::max(work.left, std::min((over.left + over.right - size.cx) / 2, work.right - size.cx));
        const LONG y = std::max(work.top, std::min((over.top + over.bottom - size.cy) / 2, work.bottom - size.cy));
        SetWindowPos(dialog_, nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void fitClient() {
        const SIZE size = windowSize();
        SetWindowPos(dialog_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    INT_PTR onCommand(int id) {
        switch (id) {
            case IDOK: confirm(); return TRUE;
            case IDCANCEL: EndDialog(dialog_, IDCANCEL); return TRUE;
            case kSettingsDefaultsButtonId: {
                const Settings defaults;
                for (std::size_t row = 0; row < kKeyRows.size(); ++row) choose(row, defaults.*kKeyRows[row].key);
                setWindowText(GetDlgItem(dialog_, kSettingsSpeedBoxId), replaySpeedText(defaults.replaySpeed));
                setWindowText(GetDlgItem(dialog_, kSettingsSpeedReasonId), "");
                SendMessageW(GetDlgItem(dialog_, kSettingsStopOnInputId), BM_SETCHECK,
                             defaults.stopOnUserInput ? BST_CHECKED : BST_UNCHECKED, 0);
                return TRUE;
            }
            default: return FALSE;
        }
    }

    // A new key in a box: shown, and its old reason gone.
    void choose(std::size_t row, const ActivityKey& key) {
        const KeyRow& entry = kKeyRows[row];
        chosen_.*entry.key = key;
        setWindowText(GetDlgItem(dialog_, entry.boxId), activityKeyText(key));
        setWindowText(GetDlgItem(dialog_, entry.reasonId), "");
    }

    void confirm() {
        const KeyHeldCheck held = host_.heldByAnotherProgram
                                      ? host_.heldByAnotherProgram
                                      : KeyHeldCheck([this](const ActivityKey& key) { return hotkeyHeldElsewhere(dialog_, key); });
        const ActivityKeysVerdict verdict = checkChosenKeys(chosen_.recordKey, chosen_.replayKey, chosen_.autoClickKey, held);
        for (const KeyRow& entry : kKeyRows) setWindowText(GetDlgItem(dialog_, entry.reasonId), verdict.*entry.reason);
        const std::optional<double> speed = readReplaySpeed(windowText(GetDlgItem(dialog_, kSettingsSpeedBoxId)));
        setWindowText(GetDlgItem(dialog_, kSettingsSpeedReasonId), speed ? "" : kReplaySpeedRefusal);
        if (!verdict.ok() || !speed) return;  // nothing is applied
        chosen_.replaySpeed = *speed;
        chosen_.stopOnUserInput = SendMessageW(GetDlgItem(dialog_, kSettingsStopOnInputId), BM_GETCHECK, 0, 0) == BST_CHECKED;
        EndDialog(dialog_, IDOK);
    }

    // The key boxes are read-only edits, which draw like labels; they take keys, so they look like
    // the boxes they are.
    INT_PTR colourKeyBox(HDC dc, HWND control) const {
        const int id = GetDlgCtrlID(control);
        const bool keyBox = std::any_of(kKeyRows.begin(), kKeyRows.end(), [id](const KeyRow& e) { return e.boxId == id; });
        if (!keyBox) return FALSE;
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
    }

    HWND owner_;
    Settings chosen_;
    const SettingsDialogHost& host_;
    HWND dialog_ = nullptr;
    FormLayout form_{FormScaling::edges};
    int clientHeight_ = 0;
};

}  // namespace

std::optional<Settings> showSettingsDialog(HWND owner, const Settings& current, const SettingsDialogHost& host) {
    if (host.releaseKeys) host.releaseKeys();
    const OnScopeExit restore([&host] {
        if (!host.restoreKeys) return;
        try {
            host.restoreKeys();
        } catch (...) {
            logCurrentException("settings dialog");
        }
    });
    return SettingsDialog(owner, current, host).run();
}

}  // namespace vorsk
