#include "input/message_pump_win.h"

#include <chrono>

#include "input/timing.h"

namespace vorsk {

namespace {

// Dispatches what is queued now; a WM_QUIT is taken out and its code kept in `quit`.
void dispatchQueued(std::optional<int>& quit) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quit = static_cast<int>(msg.wParam);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace

void processPendingMessages() {
    std::optional<int> quit;
    dispatchQueued(quit);
    if (quit) PostQuitMessage(*quit);
}

std::optional<std::size_t> waitHandlingMessages(std::span<const HANDLE> handles, DWORD timeoutMs) {
    const auto count = static_cast<DWORD>(handles.size());
    const auto start = PerformanceClock::now();
    // A WM_QUIT is held until the wait ends: posted again at once, it would wake every wait.
    std::optional<int> quit;
    const auto ending = [&](std::optional<std::size_t> result) {
        if (quit) PostQuitMessage(*quit);
        return result;
    };
    for (;;) {
        DWORD left = INFINITE;
        if (timeoutMs != INFINITE) {
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(PerformanceClock::now() - start);
            left = elapsed.count() >= timeoutMs ? 0 : timeoutMs - static_cast<DWORD>(elapsed.count());
        }
        // Wakes for messages that came since the last look, so nothing queued waits unseen.
        const DWORD r = MsgWaitForMultipleObjects(count, handles.data(), FALSE, left, QS_ALLINPUT);
        if (r < WAIT_OBJECT_0 + count) return ending(r - WAIT_OBJECT_0);
        if (r != WAIT_OBJECT_0 + count) return ending(std::nullopt);
        dispatchQueued(quit);
    }
}

}  // namespace vorsk
