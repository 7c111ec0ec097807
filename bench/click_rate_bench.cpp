// Auto-click rate: how many clicks a second the probe's window receives from Vorsk.exe at each
// interval, beside the requested rate and, measured in the same run on the same clock, what a bare
// waitable-timer loop with the same schedule achieves and how late this machine's timer waits
// wake up. Clicks are counted as window messages in the probe, never with a hook (a low-level hook
// anywhere slows every SendInput down). After Vorsk, a bare click loop on the same timer and
// schedule sends the same click without Vorsk: the pace the machine allows for the same work.
// --load: one busy thread per core at normal priority for the whole run.
// --point: Vorsk clicks at a fixed point (the probe's centre) with the cursor parked elsewhere, and
// the bare loop moves the cursor there and clicks at every tick; goal at 0.001 s: 95 % of it.
// Usage: click_rate_bench <Vorsk.exe> <vorsk_probe.exe> <work dir> [seconds per interval] [--load] [--point]
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "autoclick/precise_ticker_schedule.h"
#include "autoclick/precise_ticker_win.h"
#include "common/handles_win.h"
#include "common/wide.h"
#include "input/timing_win.h"
#include "shell/control_ids.h"
#include "shell/main_window_title.h"
#include "busy_load.h"
#include "probe_log.h"
#include "quantile.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

using vorsk::bench::messageStamps;
using vorsk::bench::quantile;
using vorsk::bench::waitForWindow;

// The program's clock in microseconds, the unit of the probe's stamps (the same counter).
std::int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(vorsk::PerformanceClock::now().time_since_epoch())
        .count();
}

struct Process {
    PROCESS_INFORMATION pi{};
    bool start(const std::wstring& exe, const std::wstring& args, const std::wstring& dir) {
        STARTUPINFOW si{};
        si.cb = sizeof si;
        std::wstring cmd = L"\"" + exe + L"\" " + args;
        return CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi);
    }
    // Waits for the end; kills it after the limit.
    void end(DWORD limitMs) {
        if (!pi.hProcess) return;
        if (WaitForSingleObject(pi.hProcess, limitMs) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        pi = {};
    }
    ~Process() { end(5000); }
};


// A bare ticker with the same schedule as Vorsk's (grid, late limit) and nothing to do at a tick: how many ticks it manages in the same
// window of time, and how late each timer wait wakes up (the machine's own sleep jitter).
struct Reference {
    std::atomic<bool> stop{false};
    bool click = false;  // sends a left click at every tick, as the clicker does
    std::optional<POINT> at;  // and moves the cursor there first
    int ticks = 0;
    std::vector<double> lateMs;
    void run(int intervalMs, std::int64_t fromUs, std::int64_t toUs) {
        using vorsk::PerformanceClock;
        vorsk::UniqueHandle timer(
            CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS));
        if (!timer) timer.reset(CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS));
        const vorsk::Ticks interval = std::chrono::milliseconds(intervalMs);
        const vorsk::Ticks lateLimit = vorsk::tickLateLimit(interval, vorsk::PreciseTicker::kLateLimitFloor);
        PerformanceClock::time_point due = PerformanceClock::now() + interval;
        while (!stop.load()) {
            const vorsk::Ticks wait = due - PerformanceClock::now();
            if (wait > std::chrono::microseconds(50)) {
                LARGE_INTEGER rel;
                rel.QuadPart = -wait.count();
                SetWaitableTimer(timer.get(), &rel, 0, nullptr, nullptr, FALSE);
                WaitForSingleObject(timer.get(), INFINITE);
                continue;
            }
            const PerformanceClock::time_point now = PerformanceClock::now();
            const auto us = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
            if (us >= fromUs && us < toUs) {
                ++ticks;
                lateMs.push_back(std::chrono::duration<double, std::milli>(now - due).count());
            }
            if (click) {
                if (at) SetCursorPos(at->x, at->y);
                mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
                mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
            }
            due = vorsk::nextTickDue(due, interval, now, lateLimit);
        }
    }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const bool load = vorsk::bench::takeLoadFlag(argc, argv);
    bool atPoint = false;
    for (int i = 1; i < argc; ++i) {
        if (std::wstring(argv[i]) != L"--point") continue;
        atPoint = true;
        std::copy(argv + i + 1, argv + argc, argv + i);
        --argc;
        break;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: click_rate_bench <Vorsk.exe> <vorsk_probe.exe> <work dir> [seconds] [--load]\n");
        return 2;
    }
    const double seconds = argc > 4 ? _wtof(argv[4]) : 10.0;
    if (!(seconds >= 1 && seconds <= 600)) {
        std::fprintf(stderr, "seconds: 1 to 600\n");
        return 2;
    }
    const std::wstring workDir = argv[3];
    CreateDirectoryW(workDir.c_str(), nullptr);
    const std::wstring vorskExe = workDir + L"\\Vorsk.exe";
    if (!CopyFileW(argv[1], vorskExe.c_str(), FALSE)) {
        std::fprintf(stderr, "cannot copy Vorsk.exe into the work directory\n");
        return 1;
    }
    // Vorsk starts from its defaults: options an earlier run left would change what is measured.
    DeleteFileW((workDir + L"\\Vorsk.ini").c_str());
    const std::wstring log = workDir + L"\\click_rate_probe.log";
    DeleteFileW(log.c_str());
    DeleteFileW((log + L".stop").c_str());

    constexpr int kX = 500, kY = 400, kW = 300, kH = 200;
    Process probe, vorsk;
    if (!vorsk.start(vorskExe, L"", workDir)) return 1;
    const HWND main = waitForWindow(vorsk::widen(vorsk::kMainWindowTitle).c_str(), 30000);
    if (!probe.start(argv[2], L"\"" + log + L"\" --rect 500 400 300 200 --title VorskClickRate", workDir)) return 1;
    const HWND probeWindow = waitForWindow(L"VorskClickRate", 30000);
    if (!main || !probeWindow) {
        std::fprintf(stderr, "a window did not appear\n");
        return 1;
    }
    const HWND intervalBox = GetDlgItem(main, vorsk::kIdIntervalBox);
    const HWND toggle = GetDlgItem(main, vorsk::kIdAutoClickToggle);
    const auto pressToggle = [&] {
        SendMessageW(main, WM_COMMAND, MAKEWPARAM(vorsk::kIdAutoClickToggle, BN_CLICKED), reinterpret_cast<LPARAM>(toggle));
    };
    const POINT centre{kX + kW / 2, kY + kH / 2};
    if (atPoint) {
        // Through the controls, as a user sets them: the check box, then the point.
        SendMessageW(GetDlgItem(main, vorsk::kIdFixedPointCheck), BM_CLICK, 0, 0);
        SetWindowTextW(GetDlgItem(main, vorsk::kIdPointXBox), std::to_wstring(centre.x).c_str());
        SetWindowTextW(GetDlgItem(main, vorsk::kIdPointYBox), std::to_wstring(centre.y).c_str());
    }
    SetCursorPos(centre.x, centre.y);

    // The pipeline's ceiling on this machine now: clicks sent from here as fast as possible, and
    // the rate at which the probe's window receives them.
    {
        const std::size_t before = messageStamps(log, {"LBUTTONDOWN"}).size();
        constexpr int kBurst = 3000;
        for (int i = 0; i < kBurst; ++i) {
            mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
            mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        }
        std::vector<std::int64_t> stamps;
        for (int i = 0; i < 200 && stamps.size() < before + kBurst; ++i) {
            Sleep(50);
            stamps = messageStamps(log, {"LBUTTONDOWN"});
        }
        if (stamps.size() >= before + kBurst) {
            const double spanS = static_cast<double>(stamps.back() - stamps[before]) / 1e6;
            std::printf("ceiling: %d clicks sent back to back reach the probe at %.0f clicks/s\n", kBurst,
                        (kBurst - 1) / spanS);
        } else {
            std::printf("ceiling: only %zu of %d clicks sent back to back reached the probe\n", stamps.size() - before,
                        kBurst);
        }
    }

    const vorsk::bench::BusyLoad busy(load);
    std::printf("clicks received by the probe's window over %.0f s (Vorsk.exe, left button%s)%s\n", seconds,
                atPoint ? ", at a fixed point, the cursor parked elsewhere" : "",
                load ? (", under load: " + std::to_string(busy.threads()) + " busy threads").c_str() : "");
    std::printf("%-9s %9s %9s %7s | %-24s | %-22s | %s\n", "interval", "requested", "received", "ratio",
                "bare timer loop, ticks/s", "bare click loop, clicks/s", "timer wake-up late, ms: median p90 p99 max");
    bool withinGoals = true;
    const struct { const wchar_t* text; int ms; } intervals[] = {{L"0.05", 50}, {L"0.01", 10}, {L"0.002", 2}, {L"0.001", 1}};
    for (const auto& interval : intervals) {
        SetWindowTextW(intervalBox, interval.text);
        if (atPoint) SetCursorPos(kX - 100, kY - 100);
        pressToggle();
        const std::int64_t from = nowUs() + 500000;  // half a second to settle
        const std::int64_t to = from + static_cast<std::int64_t>(seconds * 1e6);
        Reference reference;
        std::thread refThread([&] { reference.run(interval.ms, from, to); });
        while (nowUs() < to + 300000) Sleep(50);
        reference.stop = true;
        refThread.join();
        pressToggle();
        Sleep(300);  // let the last clicks reach the log
        const auto stamps = messageStamps(log, {"LBUTTONDOWN"});
        const auto received = std::count_if(stamps.begin(), stamps.end(), [&](std::int64_t t) { return t >= from && t < to; });
        const double requested = 1000.0 / interval.ms;
        const double rate = static_cast<double>(received) / seconds;
        const double refRate = reference.ticks / seconds;

        // The same clicks from a bare loop on the same timer, without Vorsk.
        const std::int64_t bareFrom = nowUs() + 500000;
        const std::int64_t bareTo = bareFrom + static_cast<std::int64_t>(seconds * 1e6);
        Reference bare;
        bare.click = true;
        if (atPoint) {
            bare.at = centre;
            SetCursorPos(kX - 100, kY - 100);
        }
        std::thread bareThread([&] { bare.run(interval.ms, bareFrom, bareTo); });
        while (nowUs() < bareTo) Sleep(50);
        bare.stop = true;
        bareThread.join();
        Sleep(300);
        const auto bareStamps = messageStamps(log, {"LBUTTONDOWN"});
        const auto bareReceived =
            std::count_if(bareStamps.begin(), bareStamps.end(), [&](std::int64_t t) { return t >= bareFrom && t < bareTo; });
        const double bareRate = static_cast<double>(bareReceived) / seconds;
        // Goals: at 1 ms at least 95 %, at 2 ms at least 98 % of the bare click loop's rate.
        const double goal = interval.ms == 1 ? 0.95 : interval.ms == 2 && !atPoint ? 0.98 : 0.0;
        const double ofBare = bareRate > 0 ? rate / bareRate : 0;
        if (goal > 0 && ofBare < goal) withinGoals = false;
        std::printf("%6d ms %9.1f %9.1f %6.1f%% | %9.1f (%5.1f%%)        | %9.1f, Vorsk %5.1f%% of it%s | %.3f %.3f %.3f %.3f\n",
                    interval.ms, requested, rate, 100.0 * rate / requested, refRate, 100.0 * refRate / requested,
                    bareRate, 100.0 * ofBare, goal > 0 ? (ofBare >= goal ? " ok" : " LOW") : "",
                    quantile(reference.lateMs, 0.5), quantile(reference.lateMs, 0.9),
                    quantile(reference.lateMs, 0.99), quantile(reference.lateMs, 1.0));
        std::fflush(stdout);
    }
    std::printf("%s\n", withinGoals ? "within goals" : "OUTSIDE GOALS");
    PostMessageW(main, WM_CLOSE, 0, 0);
    vorsk.end(10000);
    HANDLE stop = CreateFileW((log + L".stop").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (stop != INVALID_HANDLE_VALUE) CloseHandle(stop);
    probe.end(10000);
    return withinGoals ? 0 : 1;
}
