// How long the recorder's low-level hooks hold up the desktop's input while the program's GUI
// thread is busy (a modal box, a list refresh, a long save). A probe window in another process
// logs the clicks it receives; while this thread, standing for the GUI thread, is blocked for 2 s,
// a second thread sends 200 events (100 left clicks on the probe) one call each. Two setups:
//   on the GUI thread: the hooks installed on the blocked thread itself;
//   hook thread:       the program's InputHookThread, the hooks on a thread that does nothing else.
// Per event: the probe's stamp minus the moment its send call began. Also whether the hooks
// captured all 200 in order.
//
// Usage: hook_hold_bench <vorsk_probe.exe> <work dir>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "input/timing.h"
#include "recorder/event_capture.h"
#include "common/handles_win.h"
#include "input/input_hook_thread_win.h"
#include "probe_log.h"
#include "quantile.h"

namespace {

using vorsk::bench::messageStamps;
using vorsk::bench::quantile;
using vorsk::bench::waitForWindow;

constexpr int kEvents = 200;
constexpr DWORD kBlockMs = 2000;

std::int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(vorsk::PerformanceClock::now().time_since_epoch())
        .count();
}

void pumpFor(DWORD ms) {
    const ULONGLONG until = GetTickCount64() + ms;
    for (ULONGLONG now = GetTickCount64(); now < until; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
}

struct Outcome {
    std::vector<double> heldMs;
    std::size_t captured = 0;
    bool inOrder = false;
};

// Sends the clicks from a thread of their own while this thread sleeps `kBlockMs`; returns the
// send moments.
std::vector<std::int64_t> clickWhileBlocked() {
    std::vector<std::int64_t> sent(kEvents);
    std::atomic<bool> done{false};
    std::thread clicker([&] {
        for (int i = 0; i < kEvents; ++i) {
            INPUT in{};
            in.type = INPUT_MOUSE;
            in.mi.dwFlags = i % 2 ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
            sent[i] = nowUs();
            SendInput(1, &in, sizeof in);
        }
        done = true;
    });
    Sleep(kBlockMs);  // the GUI thread busy: no message handled
    // Whatever still waits for hooks on this thread comes through now.
    while (!done.load()) pumpFor(10);
    clicker.join();
    return sent;
}

// The way before the hook thread: the capture's hooks on the thread that also blocks.
vorsk::EventCapture* guiThreadCapture = nullptr;
LRESULT CALLBACK guiThreadMouseProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* d = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
        guiThreadCapture->mouse({static_cast<std::int32_t>(wParam), d->pt.x, d->pt.y, d->mouseData, d->dwExtraInfo},
                                vorsk::tickCount(vorsk::PerformanceClock::now()));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
LRESULT CALLBACK guiThreadKeyboardProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* d = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        guiThreadCapture->key({static_cast<std::int32_t>(wParam), d->vkCode, d->dwExtraInfo},
                              vorsk::tickCount(vorsk::PerformanceClock::now()));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

Outcome measure(bool ownThread, const std::wstring& log) {
    Outcome out;
    const std::size_t before = messageStamps(log, {"LBUTTONDOWN", "LBUTTONUP"}).size();
    vorsk::EventList events;
    vorsk::EventCapture capture(events, vorsk::kTicksPerSecond, vorsk::tickCount(vorsk::PerformanceClock::now()));
    std::vector<std::int64_t> sent;
    if (ownThread) {
        vorsk::InputHookThread hooks;
        if (!hooks.attach(vorsk::HookSlot::capture, capture, vorsk::HookKinds{true, true})) return out;
        sent = clickWhileBlocked();
        const ULONGLONG limit = GetTickCount64() + 10000;
        while (capture.captured() < kEvents && GetTickCount64() < limit) Sleep(1);
    } else {
        guiThreadCapture = &capture;
        const vorsk::UniqueHook mouse(SetWindowsHookExW(WH_MOUSE_LL, guiThreadMouseProc, GetModuleHandleW(nullptr), 0));
        const vorsk::UniqueHook keyboard(SetWindowsHookExW(WH_KEYBOARD_LL, guiThreadKeyboardProc, GetModuleHandleW(nullptr), 0));
        if (!mouse || !keyboard) return out;
        sent = clickWhileBlocked();
        pumpFor(200);
    }
    pumpFor(300);  // the probe's log catches up
    const std::vector<std::int64_t> stamps = messageStamps(log, {"LBUTTONDOWN", "LBUTTONUP"});
    for (std::size_t i = 0; i + before < stamps.size() && i < sent.size(); ++i)
        out.heldMs.push_back(static_cast<double>(stamps[before + i] - sent[i]) / 1000.0);
    std::vector<std::int32_t> buttons;
    for (const auto& e : events)
        if (e.eventType == WM_LBUTTONDOWN || e.eventType == WM_LBUTTONUP) buttons.push_back(e.eventType);
    out.captured = buttons.size();
    out.inOrder = buttons.size() == kEvents;
    for (std::size_t i = 0; out.inOrder && i < buttons.size(); ++i)
        out.inOrder = buttons[i] == (i % 2 ? WM_LBUTTONUP : WM_LBUTTONDOWN);
    return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: hook_hold_bench <vorsk_probe.exe> <work dir>\n");
        return 2;
    }
    const std::wstring workDir = argv[2];
    CreateDirectoryW(workDir.c_str(), nullptr);
    const std::wstring log = workDir + L"\\hook_hold_probe.log";
    DeleteFileW(log.c_str());
    DeleteFileW((log + L".stop").c_str());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring cmd = L"\"" + std::wstring(argv[1]) + L"\" \"" + log + L"\" --rect 500 400 300 200 --title VorskHookHold";
    if (!CreateProcessW(argv[1], cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, workDir.c_str(), &si, &pi)) return 1;
    if (!waitForWindow(L"VorskHookHold", 30000)) {
        std::fprintf(stderr, "the probe's window did not appear\n");
        return 1;
    }
    SetCursorPos(650, 500);
    std::printf("%d events sent one by one while the GUI thread is blocked for %lu ms; per event, the probe's "
                "window received it this long after the send began\n",
                kEvents, kBlockMs);
    bool ok = true;
    for (const bool ownThread : {false, true}) {
        const Outcome o = measure(ownThread, log);
        const bool complete = o.heldMs.size() == kEvents;
        std::printf("%-22s held up median %8.1f ms  p90 %8.1f ms  max %8.1f ms  (%zu of %d received); hooks captured %zu%s\n",
                    ownThread ? "hooks on their thread" : "hooks on the GUI thread", quantile(o.heldMs, 0.5),
                    quantile(o.heldMs, 0.9), quantile(o.heldMs, 1.0), o.heldMs.size(), kEvents, o.captured,
                    o.inOrder ? ", all in order" : ", NOT all in order");
        if (ownThread) ok = complete && o.inOrder && quantile(o.heldMs, 1.0) < kBlockMs / 2.0;
    }
    const std::wstring stop = log + L".stop";
    CloseHandle(CreateFileW(stop.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    DeleteFileW(stop.c_str());
    std::printf("%s\n", ok ? "the hook thread holds nothing up" : "OUTSIDE GOALS");
    return ok ? 0 : 1;
}
