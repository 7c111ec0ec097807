// Finding the message box a test thread shows: a watcher thread records what it shows and can
// answer it, so that a modal box never holds a test up.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace vorsk::test {

// What a watcher thread saw of the box while it was up.
struct BoxSeen {
    std::atomic<bool> found{false};
    HWND owner = nullptr;
    std::wstring title;
    std::wstring text;
    bool hasIcon = false;
};

namespace box_detail {

inline std::wstring textOf(HWND window) {
    wchar_t buffer[256]{};
    GetWindowTextW(window, buffer, 256);
    return buffer;
}

struct Search {
    DWORD thread;
    HWND box = nullptr;
};

inline BOOL CALLBACK findDialog(HWND window, LPARAM context) {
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
inline BOOL CALLBACK findIcon(HWND child, LPARAM context) {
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

}  // namespace box_detail

// Watches the test thread for the box, records what it shows, and presses `button` when asked.
class BoxWatcher {
public:
    BoxWatcher(BoxSeen& seen, int button = 0)
        : thread_([this, &seen, button, tid = GetCurrentThreadId()] {
              const ULONGLONG deadline = GetTickCount64() + 10000;
              while (!stop_ && GetTickCount64() < deadline) {
                  box_detail::Search search{tid};
                  EnumThreadWindows(tid, box_detail::findDialog, reinterpret_cast<LPARAM>(&search));
                  if (search.box != nullptr) {
                      seen.owner = GetWindow(search.box, GW_OWNER);
                      seen.title = box_detail::textOf(search.box);
                      seen.text = box_detail::textOf(GetDlgItem(search.box, 0xFFFF));
                      EnumChildWindows(search.box, box_detail::findIcon, reinterpret_cast<LPARAM>(&seen.hasIcon));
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

}  // namespace vorsk::test
