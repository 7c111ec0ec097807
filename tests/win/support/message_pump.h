// Bounded waiting on the test thread while its window messages keep flowing.
#pragma once

#include <windows.h>

#include <functional>

namespace vorsk::test {

// Dispatches the thread's messages until `done` holds (true) or `limitMs` pass (false).
inline bool pumpUntil(const std::function<bool()>& done, DWORD limitMs = 10000) {
    const ULONGLONG deadline = GetTickCount64() + limitMs;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
    }
}

}  // namespace vorsk::test
