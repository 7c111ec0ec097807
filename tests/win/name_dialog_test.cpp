// The name dialog driven from a timer inside its own modal loop.
#include "recorder/name_dialog_win.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "common/wide.h"
#include "toolkit/window_text.h"
#include "support/test_window.h"

namespace vorsk {
namespace {

// Set by runDialog before the modal loop starts and cleared by driveDialog after the first call
// that returns true, so each script acts on the dialog only once.
thread_local std::function<bool(HWND)> dialogScript;  // true once it has acted on the dialog

// A named CALLBACK function: on 32-bit Windows a lambda does not convert to the stdcall WNDENUMPROC.
BOOL CALLBACK takeVisibleDialog(HWND w, LPARAM out) {
    // A 16-character buffer cuts longer class names short; the comparison below only needs short
    // names to match exactly.
    wchar_t cls[16] = {};
    GetClassNameW(w, cls, 16);
    if (std::wstring(cls) == L"#32770" && IsWindowVisible(w)) {
        *reinterpret_cast<HWND*>(out) = w;
        // Returning FALSE ends the enumeration at the first visible window of that class, so out
        // holds that one.
        return FALSE;
    }
    return TRUE;
}

HWND findNameDialog() {
    HWND found = nullptr;
    // Only top-level windows of the test thread are enumerated; the dialog runs its modal loop on
    // this thread, so it is listed once shown, and found stays null until then.
    EnumThreadWindows(GetCurrentThreadId(), takeVisibleDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

// With no window, SetTimer delivers this callback through whatever loop pumps the thread, here the
// dialog's modal loop. Until a dialog is visible and the script returns true, it simply fires
// again every 20 ms.
void CALLBACK driveDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND dialog = findNameDialog();
    if (dialog && dialogScript && dialogScript(dialog)) {
        dialogScript = nullptr;
        KillTimer(nullptr, timer);
    }
}

// The script must end the dialog, or askRecordingName never returns. The timer starts before the
// call because that call blocks in the dialog's own loop.
std::optional<std::string> runDialog(const std::string& initial, std::function<bool(HWND)> script) {
    dialogScript = std::move(script);
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, driveDialog);
    test::TestWindow owner;
    auto result = askRecordingName(owner.hwnd(), initial);
    // Covers a script that never returned true, so no timer outlives the test.
    KillTimer(nullptr, timer);
    return result;
}

std::string childText(HWND dialog, int id) { return windowText(GetDlgItem(dialog, id)); }

TEST(NameDialog, ShowsItsTextsAndReturnsTheTypedNameAsIs) {
    std::string caption, prompt, ok, cancel, initial;
    const auto result = runDialog("录制20240305210703", [&](HWND dialog) {
        caption = windowText(dialog);
        prompt = childText(dialog, kNameDialogPromptId);
        ok = childText(dialog, IDOK);
        cancel = childText(dialog, IDCANCEL);
        initial = childText(dialog, kNameDialogEditId);
        // Typing replaces the selected proposal; blanks are kept as typed.
        SendDlgItemMessageW(dialog, kNameDialogEditId, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L" 新名 "));
        // Posted, not sent, so the script returns and driveDialog clears it before the dialog
        // leaves its loop.
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        return true;
    });
    EXPECT_EQ(caption, "请输入：");
    EXPECT_EQ(prompt, "请输入录制文件名，取消则不保存");
    EXPECT_EQ(ok, "确认输入(&O)");
    EXPECT_EQ(cancel, "取消(&C)");
    EXPECT_EQ(initial, "录制20240305210703");
    EXPECT_EQ(result, std::optional<std::string>(" 新名 "));
}

TEST(NameDialog, CancelAndEscapeGiveNothing) {
    // 0 closes through the Cancel button's command, 1 through WM_CLOSE; the value is streamed into
    // any failure message.
    for (UINT how : {0u, 1u}) {
        const auto result = runDialog("x", [how](HWND dialog) {
            if (how == 0) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            else PostMessageW(dialog, WM_CLOSE, 0, 0);
            return true;
        });
        EXPECT_EQ(result, std::nullopt) << how;
    }
}

TEST(NameDialog, TextBoxHoldsAtMostFiftyGbkBytes) {
    std::string afterPaste, afterTyping;
    const auto result = runDialog("", [&](HWND dialog) {
        const HWND edit = GetDlgItem(dialog, kNameDialogEditId);
        // 30 Chinese characters pasted: 25 fit.
        const std::wstring thirty(30, L'录');
        SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(thirty.c_str()));
        afterPaste = windowText(edit);
        // An empty selection at the start, so the "a" is an insertion, not a replacement; with the
        // box full it is refused.
        SendMessageW(edit, EM_SETSEL, 0, 0);
        SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"a"));
        afterTyping = windowText(edit);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        return true;
    });
    std::string twentyFive;
    // 25 characters of two GBK bytes each fill the 50-byte limit exactly.
    for (int i = 0; i < 25; ++i) twentyFive += "录";
    EXPECT_EQ(afterPaste, twentyFive);
    EXPECT_EQ(afterTyping, twentyFive);  // full: nothing more goes in
    EXPECT_EQ(result, std::optional<std::string>(twentyFive));
}

}  // namespace
}  // namespace vorsk
