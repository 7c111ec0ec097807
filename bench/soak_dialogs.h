// Answers the program's own dialogs as a user would, from a thread timer on the GUI thread: the
// timer fires inside whichever modal loop the dialog runs, so the call that opened it returns as
// it does for a user. The name dialog gets a fixed name and OK, the question whether to replace a
// recording gets Yes, any other box OK; each box's text is tallied so that an unexpected one
// (a failed save, a missing selection) shows in the report.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "common/wide.h"
#include "recorder/name_dialog_ids.h"

namespace vorsk::bench {

class DialogAnswerer {
public:
    explicit DialogAnswerer(std::string name) : name_(std::move(name)) {
        active_ = this;
        timer_ = SetTimer(nullptr, 0, kPeriodMs, &DialogAnswerer::onTimer);
    }
    ~DialogAnswerer() {
        KillTimer(nullptr, timer_);
        active_ = nullptr;
    }
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    bool running() const { return timer_ != 0; }
    int namesGiven() const { return names_; }
    // Text of each message box answered, with how often it came.
    const std::map<std::string, int>& boxes() const { return boxes_; }
    int boxesWith(const std::string& text) const {
        const auto it = boxes_.find(text);
        return it == boxes_.end() ? 0 : it->second;
    }

private:
    static constexpr UINT kPeriodMs = 5;
    // The timer procedure has no context argument; one answerer per GUI thread is enough.
    static inline thread_local DialogAnswerer* active_ = nullptr;

    static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD) {
        if (active_) active_->answerOpenDialogs();
    }

    void answerOpenDialogs() {
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND w, LPARAM self) -> BOOL {
                wchar_t cls[16] = {};
                GetClassNameW(w, cls, 16);
                if (std::wstring_view(cls) == L"#32770" && IsWindowVisible(w))
                    reinterpret_cast<DialogAnswerer*>(self)->answer(w);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(this));
    }

    void answer(HWND dialog) {
        // A dialog ends at the next turn of its loop; it is answered once.
        if (dialog == lastAnswered_ && IsWindow(dialog)) return;
        lastAnswered_ = dialog;
        if (const HWND edit = GetDlgItem(dialog, kNameDialogEditId)) {
            SetWindowTextW(edit, widen(name_).c_str());
            ++names_;
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            return;
        }
        wchar_t text[256] = {};
        GetWindowTextW(GetDlgItem(dialog, 0xFFFF), text, 256);  // a message box's text
        ++boxes_[narrow(text)];
        PostMessageW(dialog, WM_COMMAND, GetDlgItem(dialog, IDYES) ? IDYES : IDOK, 0);
    }

    std::string name_;
    UINT_PTR timer_ = 0;
    HWND lastAnswered_ = nullptr;
    int names_ = 0;
    std::map<std::string, int> boxes_;
};

}  // namespace vorsk::bench
