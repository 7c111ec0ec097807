// Bounded waiting on the test thread while its window messages keep flowing.
#pragma once

#include <windows.h>

#include <functional>

namespace vorsk::test {

inline thread_local ULONGLONG pumpDeadline = 0;

inline void CALLBACK endMenuAfterDeadline(HWND, UINT, UINT_PTR, DWORD) {
    if (GetTickCount64() >= pumpDeadline) EndMenu();
}

// Dispatches the thread's messages until `done` holds (true) or `limitMs` pass (false). A menu that
// opens meanwhile runs its own modal loop inside a dispatch; a timer closes it once the time is up,
// so a faulty control fails the test instead of hanging it.
inline bool pumpUntil(const std::function<bool()>& done, DWORD limitMs = 10000) {
    pumpDeadline = GetTickCount64() + limitMs;
    const ULONGLONG deadline = pumpDeadline;
    const UINT_PTR timer = SetTimer(nullptr, 0, 250, endMenuAfterDeadline);
    bool met = false;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) {
            met = true;
            break;
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
    }
    KillTimer(nullptr, timer);
    return met;
}

}  // namespace vorsk::test
