#include "shell/hand_over_win.h"

#include <string>

#include "common/wide.h"
#include "shell/main_window_title.h"
#include "shell/main_window_win.h"
#include "shell/play_hand_over.h"

namespace vorsk {

namespace {

// Per session: a copy in another user's session has another desktop and another list.
constexpr wchar_t kPlayStartLockName[] = L"Local\\VorskVer1.1.play";
// A copy that is starting may still be loading; one that does not answer by then counts as gone.
constexpr DWORD kLockWaitMs = 30000;
constexpr UINT kAnswerWaitMs = 30000;

}  // namespace

PlayStartLock::PlayStartLock() : mutex_(CreateMutexW(nullptr, FALSE, kPlayStartLockName)) {
    if (!mutex_) return;
    // An owner that ended without releasing it leaves it abandoned, which hands it over just as well;
    // a timeout goes on without it rather than never playing.
    const DWORD waited = WaitForSingleObject(mutex_.get(), kLockWaitMs);
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

PlayStartLock::~PlayStartLock() { release(); }

void PlayStartLock::release() {
    if (held_) ReleaseMutex(mutex_.get());
    held_ = false;
}

HWND findOtherMainWindow() {
    const DWORD self = GetCurrentProcessId();
    HWND window = nullptr;
    const std::wstring title = widen(kMainWindowTitle);
    while ((window = FindWindowExW(nullptr, window, MainWindow::kClassName, title.c_str())) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != self) return window;
    }
    return nullptr;
}

std::optional<ExitCode> handOverPlayRequest(HWND mainWindow, const PlayRequest& request) {
    std::string data = encodePlayRequest(request);
    COPYDATASTRUCT copy{};
    copy.dwData = kPlayRequestTag;
    copy.cbData = static_cast<DWORD>(data.size());
    copy.lpData = data.data();
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(mainWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), SMTO_ABORTIFHUNG,
                             kAnswerWaitMs, &answer)) {
        return std::nullopt;
    }
    return answerOfReply(static_cast<std::intptr_t>(answer));
}

}  // namespace vorsk
