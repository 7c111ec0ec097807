#include "support/test_window.h"

namespace vorsk::test {

namespace {
constexpr wchar_t kClass[] = L"VorskTestWindow";
}

TestWindow::TestWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &TestWindow::proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassW(&wc);  // fails harmlessly when already registered
    hwnd_ = CreateWindowExW(0, kClass, L"test", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr,
                            GetModuleHandleW(nullptr), this);
}

TestWindow::~TestWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
}

WNDPROC TestWindow::ownProc() { return &TestWindow::proc; }

std::vector<WPARAM> TestWindow::received(UINT message) const {
    std::vector<WPARAM> out;
    for (const auto& [m, w] : log_)
        if (m == message) out.push_back(w);
    return out;
}

LRESULT CALLBACK TestWindow::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    if (auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
        self->log_.emplace_back(msg, wp);
        if (msg == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        if (msg == WM_NOTIFY && self->notify_)
            if (const std::optional<LRESULT> answer = self->notify_(*reinterpret_cast<const NMHDR*>(lp))) return *answer;
        if (msg == WM_DPICHANGED && self->dpiChanged_) {
            self->dpiChanged_(wp, lp);
            return 0;
        }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void pumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace vorsk::test
