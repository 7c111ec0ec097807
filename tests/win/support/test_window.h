// A plain top-level test window whose own procedure records the messages it receives, and hands
// WM_NOTIFY and WM_DPICHANGED to handlers when it has them, as a window of the program hands them
// to its toolkit helpers.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

namespace vorsk::test {

class TestWindow {
public:
    TestWindow();
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    // Messages of one kind that reached the window's own procedure, as their wParam values.
    std::vector<WPARAM> received(UINT message) const;
    static WNDPROC ownProc();

    using NotifyHandler = std::function<std::optional<LRESULT>(const NMHDR&)>;
    using DpiHandler = std::function<void(WPARAM, LPARAM)>;
    void onNotify(NotifyHandler handler) { notify_ = std::move(handler); }
    void onDpiChanged(DpiHandler handler) { dpiChanged_ = std::move(handler); }

private:
    static LRESULT CALLBACK proc(HWND, UINT, WPARAM, LPARAM);
    HWND hwnd_ = nullptr;
    std::vector<std::pair<UINT, WPARAM>> log_;
    NotifyHandler notify_;
    DpiHandler dpiChanged_;
};

// Dispatches the calling thread's pending messages.
void pumpMessages();

}  // namespace vorsk::test
