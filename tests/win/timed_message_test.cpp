// The timed notice under a real window manager: its owner, its looks, and its own time-out.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "shell/timed_message.h"
#include "support/message_pump.h"
#include "support/test_window.h"

namespace vorsk {
namespace {

// What a watcher thread saw of the box while it was up.
struct BoxSeen {
    std::atomic<bool> found{false};
    HWND owner = nullptr;
    std::wstring title;
    std::wstring text;
    bool hasIcon = false;
};

std::wstring textOf(HWND window) {
    wchar_t buffer[256]{};
    GetWindowTextW(window, buffer, 256);
    return buffer;
}

struct Search {
    DWORD thread;
    HWND box = nullptr;
};

BOOL CALLBACK findDialog(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<Search*>(context);
    wchar_t className[16]{};
    GetClassNameW(window, className, 16);
    if (std::wstring(className) == L"#32770" && IsWindowVisible(window)) {
        search.box = window;
        return FALSE;
    }
    return TRUE;
}

// The icon is a static control showing an icon; its control id differs between Windows and Wine.
BOOL CALLBACK findIcon(HWND child, LPARAM context) {
    wchar_t className[16]{};
    GetClassNameW(child, className, 16);
    const auto style = GetWindowLongPtrW(child, GWL_STYLE);
    if (_wcsicmp(className, L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child) &&
        SendMessageW(child, STM_GETICON, 0, 0) != 0) {
        *reinterpret_cast<bool*>(context) = true;
        return FALSE;
    }
    return TRUE;
}

// Watches the test thread for the box, records what it shows, and presses `button` when asked.
class BoxWatcher {
public:
    BoxWatcher(BoxSeen& seen, int button = 0)
        : thread_([this, &seen, button, tid = GetCurrentThreadId()] {
              const ULONGLONG deadline = GetTickCount64() + 10000;
              while (!stop_ && GetTickCount64() < deadline) {
                  Search search{tid};
                  EnumThreadWindows(tid, findDialog, reinterpret_cast<LPARAM>(&search));
                  if (search.box != nullptr) {
                      seen.owner = GetWindow(search.box, GW_OWNER);
                      seen.title = textOf(search.box);
                      seen.text = textOf(GetDlgItem(search.box, 0xFFFF));
                      EnumChildWindows(search.box, findIcon, reinterpret_cast<LPARAM>(&seen.hasIcon));
                      seen.found = true;
                      if (button != 0) PostMessageW(search.box, WM_COMMAND, button, 0);
                      return;
                  }
                  Sleep(10);
              }
          }) {}
    ~BoxWatcher() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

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
