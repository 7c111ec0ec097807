#include "selftest/hook_probe_win.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>

#include "common/win_handles.h"
#include "recorder/hook_thread_win.h"
#include "recorder/input_hooks_win.h"

namespace vorsk {

namespace {

// The dwExtraInfo of the probe's moves: a tag of its own plus the move's number, so that neither
// other input nor a move that came back too late is taken for the one awaited.
constexpr ULONG_PTR kTagBase = 0x56534B00;  // "VSK"

// What the mouse hook reports to the probing thread.
struct Echo {
    std::atomic<ULONG_PTR> awaited{0};
    std::atomic<std::int64_t> arrivedAt{0};  // tick count of the last arrival, written before its tag
    std::atomic<ULONG_PTR> arrivedTag{0};
    UniqueHandle arrived{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
};

// A hook procedure receives no pointer of ours; the echo is found through the thread that installed
// the hooks, the only thread the system calls them on.
thread_local Echo* activeEcho = nullptr;

LRESULT CALLBACK mouseProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && activeEcho && wParam == WM_MOUSEMOVE) {
        const auto* data = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
        if (data->dwExtraInfo == activeEcho->awaited.load(std::memory_order_acquire)) {
            activeEcho->arrivedAt.store(tickCount(PerformanceClock::now()), std::memory_order_relaxed);
            activeEcho->arrivedTag.store(data->dwExtraInfo, std::memory_order_release);
            SetEvent(activeEcho->arrived.get());
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Only installed: the recorder needs both hooks, the probe injects no keys.
LRESULT CALLBACK keyboardProc(int code, WPARAM wParam, LPARAM lParam) {
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Whole milliseconds left until `deadline`; 0 when it has passed.
DWORD msUntil(PerformanceClock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - PerformanceClock::now()).count();
    return static_cast<DWORD>(std::clamp<std::int64_t>(left, 0, 0x7FFFFFFF));
}

// When the move tagged `tag` reached the mouse hook; none when it did not come within a second (or
// by the deadline): it counts as lost. An earlier move that arrives after its own wait gave up
// signals too, and is passed over.
std::optional<PerformanceClock::time_point> awaitArrival(const Echo& echo, ULONG_PTR tag,
                                                         PerformanceClock::time_point deadline) {
    const auto giveUp = std::min(deadline, PerformanceClock::now() + std::chrono::seconds(1));
    for (;;) {
        const DWORD limitMs = msUntil(giveUp);
        if (limitMs == 0 || WaitForSingleObject(echo.arrived.get(), limitMs) != WAIT_OBJECT_0) return std::nullopt;
        if (echo.arrivedTag.load(std::memory_order_acquire) == tag)
            return momentOfTicks(echo.arrivedAt.load(std::memory_order_relaxed));
    }
}

}  // namespace

HookFacts probeHooks(int trips, PerformanceClock::time_point deadline) {
    HookFacts facts;
    Echo echo;
    if (!echo.arrived) return facts;
    const HookInstaller install = systemHookInstaller();
    // `facts` is written by the hook thread before it reports, and read here only after that.
    const HookThread thread([&](const HookThread::Serve& serve) {
        activeEcho = &echo;
        const UniqueHook mouse(install(WH_MOUSE_LL, mouseProc));
        const UniqueHook keyboard(install(WH_KEYBOARD_LL, keyboardProc));
        facts.mouseInstalled = static_cast<bool>(mouse);
        facts.keyboardInstalled = static_cast<bool>(keyboard);
        serve(mouse && keyboard);
        activeEcho = nullptr;
    });
    if (!thread.complete()) return facts;

    for (int trip = 1; trip <= trips; ++trip) {
        if (msUntil(deadline) == 0) break;
        const ULONG_PTR tag = kTagBase + static_cast<ULONG_PTR>(trip);
        echo.awaited.store(tag, std::memory_order_release);
        INPUT move{};
        move.type = INPUT_MOUSE;
        move.mi.dwFlags = MOUSEEVENTF_MOVE;  // relative, dx = dy = 0
        move.mi.dwExtraInfo = tag;
        const auto sentAt = PerformanceClock::now();
        if (SendInput(1, &move, sizeof move) != 1) break;
        ++facts.sent;
        if (const auto arrivedAt = awaitArrival(echo, tag, deadline))
            facts.roundTrips.push_back(std::max(*arrivedAt - sentAt, Ticks::zero()));
    }
    return facts;
}

}  // namespace vorsk
