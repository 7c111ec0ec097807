// The recorder's hooks under a burst of injected input: 10,000 events sent by SendInput from a
// second thread while the hooks' thread waits for messages. Reports how many the capture lost, and
// the sum of the stored waits against the elapsed time from the hooks' installation to the last
// event, as stamped by a separate witness hook on the same counter. Beside it, the machine's own
// Sleep(1) overshoot measured in the same run.
//
//   capture_burst_bench [EVENTS] [RUNS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "recorder/event_capture.h"
#include "common/handles_win.h"
#include "input/input_hook_thread_win.h"
#include "input/timing.h"
#include "quantile.h"

namespace {

using namespace vorsk;

// The program's clock as a plain tick count, the capture's unit.
std::int64_t clockTicks() { return tickCount(PerformanceClock::now()); }

thread_local std::int64_t witnessLast = 0;
thread_local std::size_t witnessCount = 0;

LRESULT CALLBACK witness(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        witnessLast = clockTicks();
        ++witnessCount;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

std::vector<INPUT> burst(std::size_t n) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    std::vector<INPUT> inputs(n);
    for (std::size_t i = 0; i < n; ++i) {
        INPUT& in = inputs[i];
        switch (i % 5) {
            case 0:
            case 1:
                in.type = INPUT_MOUSE;
                in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
                in.mi.dx = static_cast<LONG>((i * 37 % static_cast<std::size_t>(width)) * 65535 / width);
                in.mi.dy = static_cast<LONG>((i * 11 % static_cast<std::size_t>(height)) * 65535 / height);
                break;
            case 2:
                in.type = INPUT_MOUSE;
                in.mi.dwFlags = MOUSEEVENTF_WHEEL;
                in.mi.mouseData = (i & 8) ? WHEEL_DELTA : static_cast<DWORD>(-WHEEL_DELTA);
                break;
            default:
                in.type = INPUT_KEYBOARD;
                in.ki.wVk = VK_F24;  // a key no window acts on
                in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(VK_F24, MAPVK_VK_TO_VSC));
                in.ki.dwFlags = (i % 5 == 4) ? KEYEVENTF_KEYUP : 0;
                break;
        }
    }
    return inputs;
}

struct Spread {
    double median, p90, p99, max;
};
Spread spreadOf(const std::vector<double>& v) {
    using bench::quantile;
    return {quantile(v, 0.5), quantile(v, 0.9), quantile(v, 0.99), quantile(v, 1.0)};
}

Spread sleepOvershootMs(int samples, double ticksPerMs) {
    std::vector<double> over;
    for (int i = 0; i < samples; ++i) {
        const std::int64_t start = clockTicks();
        Sleep(1);
        over.push_back(static_cast<double>(clockTicks() - start) / ticksPerMs - 1.0);
    }
    return spreadOf(over);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::size_t n = argc > 1 ? std::wcstoull(argv[1], nullptr, 10) : 10'000;
    const int runs = argc > 2 ? _wtoi(argv[2]) : 5;
    const std::int64_t frequency = kTicksPerSecond;
    const double ticksPerMs = static_cast<double>(frequency) / 1000.0;
    const std::vector<INPUT> inputs = burst(n);
    int failures = 0;

    std::printf("%zu injected events per run\n", n);
    for (int run = 0; run < runs; ++run) {
        EventList list;
        EventCapture capture(list, frequency, clockTicks());
        witnessLast = 0;
        witnessCount = 0;
        std::int64_t installed = 0;
        {
            InputHookThread hooks;
            if (!hooks.attach(HookSlot::capture, capture, HookKinds{true, true})) return 1;
            installed = clockTicks();
            // Installed later, so called first: its stamp precedes the capture's by a hair.
            UniqueHook mouseWitness(SetWindowsHookExW(WH_MOUSE_LL, witness, GetModuleHandleW(nullptr), 0));
            UniqueHook keyWitness(SetWindowsHookExW(WH_KEYBOARD_LL, witness, GetModuleHandleW(nullptr), 0));
            std::thread sender([&] { SendInput(static_cast<UINT>(inputs.size()), const_cast<INPUT*>(inputs.data()), sizeof(INPUT)); });
            const ULONGLONG deadline = GetTickCount64() + 120'000;
            while (list.size() < n && GetTickCount64() < deadline) {
                MSG msg;
                while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            }
            sender.join();
            keyWitness.reset();
            mouseWitness.reset();
        }
        std::int64_t sumMs = 0;
        for (const RecordedEvent& e : list) sumMs += e.waitMs;
        const double elapsedMs = static_cast<double>(witnessLast - installed) / ticksPerMs;
        const std::size_t lost = n > list.size() ? n - list.size() : 0;
        const double gap = static_cast<double>(sumMs) - elapsedMs;
        const bool ok = lost == 0 && gap > -1.0 && gap < 1.0;
        failures += ok ? 0 : 1;
        std::printf("run %d: captured %zu (witness %zu), lost %zu; sum of waits %lld ms, elapsed %.3f ms, "
                    "difference %+.3f ms (limit 1)  %s\n",
                    run + 1, list.size(), witnessCount, lost, static_cast<long long>(sumMs), elapsedMs, gap,
                    ok ? "ok" : "FAIL");
    }
    const Spread jitter = sleepOvershootMs(200, ticksPerMs);
    std::printf("Sleep(1) overshoot on this machine: median %.3f  p90 %.3f  p99 %.3f  max %.3f ms\n", jitter.median,
                jitter.p90, jitter.p99, jitter.max);
    return failures == 0 ? 0 : 1;
}
