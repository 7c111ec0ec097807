// Start-up time: from CreateProcess until the program's main window is visible, for Vorsk.exe and
// for a minimal Win32 program with the same manifest and common controls, alternating, in one run.
// Usage: startup_bench <Vorsk.exe> <minimal_window.exe> <work dir> [runs]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/wide.h"
#include "input/timing.h"
#include "shell/main_window_title.h"

namespace {

double nowMs() {
    return std::chrono::duration<double, std::milli>(vorsk::PerformanceClock::now().time_since_epoch()).count();
}

// Milliseconds until a visible window of that title appears, or a negative value.
double timeToWindow(const std::wstring& exe, const std::wstring& dir, const wchar_t* title) {
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    std::wstring cmd = L"\"" + exe + L"\"";
    const double start = nowMs();
    if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi))
        return -1;
    double shown = -2;
    HWND w = nullptr;
    while (nowMs() - start < 30000) {
        w = FindWindowW(nullptr, title);
        if (w && IsWindowVisible(w)) {
            shown = nowMs() - start;
            break;
        }
        Sleep(0);
    }
    if (w) PostMessageW(w, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return shown;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: startup_bench <Vorsk.exe> <minimal_window.exe> <work dir> [runs]\n");
        return 2;
    }
    const int runs = argc > 4 ? _wtoi(argv[4]) : 15;
    const std::wstring workDir = argv[3];
    CreateDirectoryW(workDir.c_str(), nullptr);
    // Vorsk runs from its own directory, as users run it: copy it there.
    const std::wstring vorsk = workDir + L"\\Vorsk.exe";
    CopyFileW(argv[1], vorsk.c_str(), FALSE);
    std::vector<double> vorskTimes, minimalTimes;
    const std::wstring title = vorsk::widen(vorsk::kMainWindowTitle);
    timeToWindow(vorsk, workDir, title.c_str());  // first start creates the storage; not counted
    for (int i = 0; i < runs; ++i) {  // alternate which goes first, so neither gains from order
        if (i % 2) vorskTimes.push_back(timeToWindow(vorsk, workDir, title.c_str()));
        minimalTimes.push_back(timeToWindow(argv[2], workDir, L"VorskMinimal"));
        if (i % 2 == 0) vorskTimes.push_back(timeToWindow(vorsk, workDir, title.c_str()));
    }
    if (std::count_if(vorskTimes.begin(), vorskTimes.end(), [](double t) { return t < 0; }) ||
        std::count_if(minimalTimes.begin(), minimalTimes.end(), [](double t) { return t < 0; })) {
        std::printf("a window did not appear (-1: the process did not start, -2: no window in 30 s):");
        for (std::size_t i = 0; i < vorskTimes.size(); ++i) std::printf(" %.0f/%.0f", vorskTimes[i], minimalTimes[i]);
        std::printf("\n");
        return 1;
    }
    const double v = median(vorskTimes), m = median(minimalTimes);
    std::printf("start-up to visible window, median of %d runs:\n", runs);
    std::printf("  minimal Win32 program  %8.1f ms\n", m);
    std::printf("  Vorsk.exe              %8.1f ms\n", v);
    std::printf("  ratio %.2f (limit 1.30) %s\n", v / m, v / m <= 1.30 ? "ok" : "OVER");
    return 0;
}
