#include "recorder/name_dialog_win.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/wide.h"
#include "common/handles_win.h"
#include "recordings/recording_name.h"
#include "storage/failure_log_win.h"

namespace vorsk {

namespace {

// Writes a DLGTEMPLATE and its DLGITEMTEMPLATEs: WORD-aligned strings, DWORD-aligned items.
class TemplateWriter {
public:
    void word(WORD w) { bytes_.push_back(w); }
    void dword(DWORD d) {
        word(LOWORD(d));
        word(HIWORD(d));
    }
    void text(std::wstring_view s) {
        for (wchar_t c : s) word(static_cast<WORD>(c));
        word(0);
    }
    void alignDword() {
        if (bytes_.size() % 2) word(0);
    }
    void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom, std::wstring_view title) {
        alignDword();
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);  // extended style
        word(static_cast<WORD>(x));
        word(static_cast<WORD>(y));
        word(static_cast<WORD>(cx));
        word(static_cast<WORD>(cy));
        word(id);
        word(0xFFFF);
        word(classAtom);
        text(title);
        word(0);  // no creation data
    }
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

private:
    std::vector<WORD> bytes_;  // WORD elements keep the start aligned for the dialog manager
};

constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;

// The message font's face and size in points, so the dialog reads like the main window.
std::wstring messageFontFace(WORD& points) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    points = 9;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return L"MS Shell Dlg";
    const int dpi = [] {
        const ScreenDc screen = screenDc();
        return screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
    }();
    const LONG height = metrics.lfMessageFont.lfHeight < 0 ? -metrics.lfMessageFont.lfHeight : metrics.lfMessageFont.lfHeight;
    if (height > 0) points = static_cast<WORD>(MulDiv(height, 72, dpi > 0 ? dpi : 96));
    if (points < 6) points = 9;
    return metrics.lfMessageFont.lfFaceName;
}

TemplateWriter buildTemplate() {
    TemplateWriter t;
    WORD points = 9;
    const std::wstring face = messageFontFace(points);
    t.dword(DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    t.dword(0);
    t.word(4);  // items
    t.word(0);
    t.word(0);
    t.word(230);
    t.word(66);
    t.word(0);  // no menu
    t.word(0);  // the standard dialog class
    t.text(widen("请输入："));
    t.word(points);
    t.text(face);
    t.item(SS_LEFT, 8, 8, 214, 10, kNameDialogPromptId, kStaticAtom, widen("请输入录制文件名，取消则不保存"));
    t.item(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 8, 22, 214, 14, kNameDialogEditId, kEditAtom, L"");
    t.item(WS_TABSTOP | BS_DEFPUSHBUTTON, 106, 44, 62, 15, IDOK, kButtonAtom, widen("确认输入(&O)"));
    t.item(WS_TABSTOP | BS_PUSHBUTTON, 172, 44, 50, 15, IDCANCEL, kButtonAtom, widen("取消(&C)"));
    return t;
}

struct DialogState {
    std::wstring accepted;  // the text box's last content within the limit
    bool adjusting = false;
    std::wstring result;
};

std::wstring textOf(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::u16string u16(std::wstring_view s) { return std::u16string(s.begin(), s.end()); }

// Keeps the text box within the index's width: what goes past it is cut from the change, as a
// character limit would, but counting GBK bytes.
void keepWithinLimit(HWND edit, DialogState& state) {
    const std::wstring now = textOf(edit);
    const FittedText fitted = fitToGbkLimit(u16(state.accepted), u16(now), kMaxRecordingNameBytes);
    state.accepted.assign(fitted.text.begin(), fitted.text.end());
    if (state.accepted == now) return;
    state.adjusting = true;
    SetWindowTextW(edit, state.accepted.c_str());
    SendMessageW(edit, EM_SETSEL, fitted.caret, fitted.caret);
    state.adjusting = false;
    MessageBeep(MB_OK);
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
        switch (message) {
            case WM_INITDIALOG: {
                SetWindowLongPtrW(dialog, DWLP_USER, lParam);
                state = reinterpret_cast<DialogState*>(lParam);
                const HWND edit = GetDlgItem(dialog, kNameDialogEditId);
                state->adjusting = true;
                SetWindowTextW(edit, state->accepted.c_str());
                state->adjusting = false;
                keepWithinLimit(edit, *state);
                SetFocus(edit);
                SendMessageW(edit, EM_SETSEL, 0, -1);
                return FALSE;  // focus set here
            }
            case WM_COMMAND:
                if (!state) return FALSE;
                if (LOWORD(wParam) == kNameDialogEditId && HIWORD(wParam) == EN_CHANGE && !state->adjusting) {
                    keepWithinLimit(reinterpret_cast<HWND>(lParam), *state);
                    return TRUE;
                }
                if (LOWORD(wParam) == IDOK) {
                    state->result = textOf(GetDlgItem(dialog, kNameDialogEditId));
                    EndDialog(dialog, IDOK);
                    return TRUE;
                }
                if (LOWORD(wParam) == IDCANCEL) {
                    EndDialog(dialog, IDCANCEL);
                    return TRUE;
                }
                return FALSE;
            default:
                return FALSE;
        }
    } catch (...) {
        // Nothing may unwind into the dialog manager.
        logCurrentException("name dialog");
        return FALSE;
    }
}

}  // namespace

std::optional<std::string> askRecordingName(HWND owner, const std::string& initialText) {
    const TemplateWriter dialogTemplate = buildTemplate();
    DialogState state;
    state.accepted = widen(initialText);
    const INT_PTR answer = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate.get(), owner, &dialogProc,
                                                   reinterpret_cast<LPARAM>(&state));
    if (answer != IDOK) return std::nullopt;
    return narrow(state.result);
}

}  // namespace vorsk
