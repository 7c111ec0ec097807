// A plain top-level test window whose own procedure records the messages it receives.
#pragma once

#include <windows.h>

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

private:
    static LRESULT CALLBACK proc(HWND, UINT, WPARAM, LPARAM);
    HWND hwnd_ = nullptr;
    std::vector<std::pair<UINT, WPARAM>> log_;
};

// Dispatches the calling thread's pending messages.
void pumpMessages();

}  // namespace vorsk::test
