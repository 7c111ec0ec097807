// The timed notice under a real window manager: its owner, its looks, and its own time-out.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "toolkit/timed_message.h"
#include "support/box_watcher.h"
#include "support/message_pump.h"
#include "support/test_window.h"

namespace vorsk {
namespace {

using test::BoxSeen;
using test::BoxWatcher;

TEST(TimedMessage, ClosesItselfAfterFiveSecondsOwnedByTheVisibleMainWindow) {
    test::TestWindow window;
    ShowWindow(window.hwnd(), SW_SHOW);
    test::pumpMessages();
    BoxSeen seen;
    const ULONGLONG start = GetTickCount64();
    std::int32_t result;
    {
        BoxWatcher watcher(seen);
        result = showTimedMessage("请选择要回放的记录", {.style = MB_ICONWARNING});
    }
    const ULONGLONG elapsed = GetTickCount64() - start;
    EXPECT_EQ(result, 31999);
    // The time-out is honoured, not cut short (its precision is not judged here).
    EXPECT_GE(elapsed, 4900u);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.owner, window.hwnd());
    EXPECT_EQ(seen.title, L"友情提醒");
    EXPECT_EQ(seen.text, L"请选择要回放的记录");
    EXPECT_TRUE(seen.hasIcon);
}

TEST(TimedMessage, WithoutAVisibleOwnWindowTheBoxHasNoOwner) {
    test::TestWindow hidden;  // never shown
    BoxSeen seen;
    std::int32_t result;
    {
        BoxWatcher watcher(seen);
        result = showTimedMessage("保存文件失败", {.style = MB_ICONERROR, .timeoutMs = 300});
    }
    EXPECT_EQ(result, 31999);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.owner, nullptr);
    EXPECT_EQ(seen.text, L"保存文件失败");
    EXPECT_TRUE(seen.hasIcon);
}

TEST(TimedMessage, AnAnswerBeforeTheTimeOutIsReturnedLessOne) {
    test::TestWindow window;
    BoxSeen seen;
    std::int32_t result;
    {
        BoxWatcher watcher(seen, IDOK);
        result = showTimedMessage("text", {.title = "标题", .owner = window.hwnd(), .timeoutMs = 8000});
    }
    EXPECT_EQ(result, IDOK - 1);
    EXPECT_EQ(seen.owner, window.hwnd());
    EXPECT_EQ(seen.title, L"标题");
    EXPECT_FALSE(seen.hasIcon);
}

// A visible window of another process, started from the helper beside the test executable.
class ForeignWindow {
public:
    ForeignWindow() {
        wchar_t path[MAX_PATH]{};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring command(path);
        command = command.substr(0, command.find_last_of(L'\\') + 1) + L"vorsk_foreign_window.exe";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(command.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_))
            return;
        test::pumpUntil([this] { return (window_ = FindWindowW(L"VorskForeignWindow", nullptr)) != nullptr && IsWindowVisible(window_); });
    }
    ~ForeignWindow() {
        if (window_ != nullptr) PostMessageW(window_, WM_CLOSE, 0, 0);
        if (process_.hProcess != nullptr) {
            if (WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 1);
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
    }
    HWND hwnd() const { return window_; }

private:
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

TEST(FindOwnTopWindow, PassesOverInvisibleOwnedAndForeignWindows) {
    ForeignWindow foreign;
    ASSERT_NE(foreign.hwnd(), nullptr);
    test::TestWindow hiddenOwner;  // invisible top-level window of this process
    HWND popup = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"popup", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                 hiddenOwner.hwnd(), nullptr, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    test::pumpMessages();
    EXPECT_EQ(findOwnTopWindow(GetCurrentProcessId(), 300), nullptr);

    test::TestWindow shown;
    ShowWindow(shown.hwnd(), SW_SHOW);
    test::pumpMessages();
    EXPECT_EQ(findOwnTopWindow(GetCurrentProcessId(), 1000), shown.hwnd());
    DestroyWindow(popup);
}

}  // namespace
}  // namespace vorsk
