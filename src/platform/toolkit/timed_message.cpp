#include "toolkit/timed_message.h"

#include <array>

#include <commctrl.h>

#include "common/wide.h"
#include "common/handles_win.h"
#include "input/message_pump_win.h"
#include "input/timing.h"
#include "storage/failure_log_win.h"

namespace vorsk {

namespace {

struct BoxSearch {
    std::wstring title;
    HWND box = nullptr;
};

// The box is a dialog of the standard dialog class on this thread. The one to end is the visible,
// enabled one with our title: a box that owns a newer box is disabled while that one is up.
BOOL CALLBACK findBox(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<BoxSearch*>(context);
    std::array<wchar_t, 16> className{};
    if (GetClassNameW(window, className.data(), static_cast<int>(className.size())) == 0) return TRUE;
    if (std::wstring_view(className.data()) != L"#32770") return TRUE;
    if (!IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
    if (text != search.title) return TRUE;
    search.box = window;
    return FALSE;
}

// Ends the box with the platform's time-out code. MessageBoxTimeout's own time-out is not used:
// Wine never fires it. A timer on a message-only window of this thread is dispatched by the box's
// modal loop, on Windows and under Wine alike; the window carries the title to look for.
constexpr UINT_PTR kTimerId = 1;

LRESULT CALLBACK timerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR context) {
    if (message == WM_TIMER && wParam == kTimerId) {
        BoxSearch search{*reinterpret_cast<const std::wstring*>(context), nullptr};
        EnumThreadWindows(GetCurrentThreadId(), findBox, reinterpret_cast<LPARAM>(&search));
        if (search.box == nullptr) {
            // Not shown yet: look again shortly.
            SetTimer(window, kTimerId, 50, nullptr);
            return 0;
        }
        KillTimer(window, kTimerId);
        EndDialog(search.box, kMessageBoxTimedOut);
        return 0;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

class TimeoutWindow {
public:
    TimeoutWindow(const std::wstring& title, UINT timeoutMs)
        : window_(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr)) {
        if (!window_) return;
        SetWindowSubclass(window_.get(), timerWindowProc, 0, reinterpret_cast<DWORD_PTR>(&title));
        // Without the timer the box simply stays until the user answers it.
        if (SetTimer(window_.get(), kTimerId, timeoutMs, nullptr) == 0) logSystemFailure("notice", "SetTimer", GetLastError());
    }
    ~TimeoutWindow() {
        if (!window_) return;
        KillTimer(window_.get(), kTimerId);
        RemoveWindowSubclass(window_.get(), timerWindowProc, 0);
    }

private:
    UniqueWindow window_;
};

}  // namespace

std::int32_t showTimedMessage(const std::string& text, const TimedMessageOptions& options) {
    HWND owner = options.owner ? *options.owner : findOwnTopWindow(GetCurrentProcessId(), 1000);
    const std::wstring title = widen(options.title ? *options.title : std::string("友情提醒"));
    const UINT style = options.style.value_or(0);
    const std::int32_t timeoutMs = options.timeoutMs.value_or(5000);

    std::int32_t result;
    if (timeoutMs > 0) {
        TimeoutWindow timeout(title, static_cast<UINT>(timeoutMs));
        result = MessageBoxW(owner, widen(text).c_str(), title.c_str(), style);
    } else {
        // A time-out of 0 or less: the box waits for the user, as an infinite time-out would.
        result = MessageBoxW(owner, widen(text).c_str(), title.c_str(), style);
    }
    return result - 1;
}

HWND findOwnTopWindow(DWORD processId, std::uint32_t limitMs) {
    const auto deadline = PerformanceClock::now() + std::chrono::milliseconds(limitMs);
    HWND window = nullptr;
    while (PerformanceClock::now() < deadline) {
        window = FindWindowExW(nullptr, window, nullptr, nullptr);
        if (window == nullptr) return nullptr;
        if (!IsWindowVisible(window)) continue;
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == processId && GetParent(window) == nullptr) return window;
        processPendingMessages();
    }
    return nullptr;
}

}  // namespace vorsk
