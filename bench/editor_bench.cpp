// The editor on a long recording: opening it until the list is painted, a save (add) and a delete,
// each with the reload and repaint that follow. Prints medians beside their limits and beside the
// time to read the recording's bytes raw, measured in the same run.
// Usage: editor_bench [DIR] [EVENTS] [RUNS]   (defaults: the temporary directory, 100000, 7)
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/run_paths.h"
#include "common/wide.h"
#include "editor/editor_window_win.h"
#include "input/timing.h"
#include "recordings/recording_files.h"
#include "toolkit/window_text.h"
#include "quantile.h"

namespace {

using namespace vorsk;

double nowMs() {
    return std::chrono::duration<double, std::milli>(vorsk::PerformanceClock::now().time_since_epoch()).count();
}

struct Stats {
    double median, p90;
};
Stats stats(const std::vector<double>& v) { return {bench::quantile(v, 0.5), bench::quantile(v, 0.9)}; }

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Paints the window and its list now, as the user would see it.
void paint(HWND window) { RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN); }

double rawReadMs(const std::string& path) {
    const double t0 = nowMs();
    const HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(file);
    return nowMs() - t0;
}

void print(const char* what, Stats s, double limitMs, double rawMs) {
    std::printf("%-8s median %7.1f ms  p90 %7.1f ms  limit %5.0f ms  ratio %.2f  (raw read %.1f ms)\n", what, s.median,
                s.p90, limitMs, s.median / limitMs, rawMs);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring dir = argc > 1 ? std::wstring(argv[1]) : std::wstring(temp) + L"vorsk-editor-bench";
    const int events = argc > 2 ? _wtoi(argv[2]) : 100000;
    const int runs = argc > 3 ? _wtoi(argv[3]) : 7;
    CreateDirectoryW(dir.c_str(), nullptr);
    CreateDirectoryW((dir + L"\\config").c_str(), nullptr);

    ProgramValues values;
    values.runDirectory = narrow(dir);
    const std::string path = recordingPath(values.runDirectory, "bench");
    EventList list;
    for (int i = 0; i < events; ++i)
        list.push_back({0, i % 3 == 0 ? 2 : 1, i % 3 == 0 ? 256 : 512, i % 1920, i % 1080, 0, i % 3 == 0 ? 65 : 0, i % 50, 0});
    if (!saveRecording(path, list).ok()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }

    EditorWindow editor(values, EditorView{}, [](const std::string&) {});
    std::vector<double> open, save, remove, raw;
    for (int run = 0; run < runs; ++run) {
        raw.push_back(rawReadMs(path));

        const double t0 = nowMs();
        editor.open("bench");
        paint(editor.hwnd());
        open.push_back(nowMs() - t0);
        pump();

        const EditorControls& c = editor.controls();
        editor.beginAddEvent();
        SendMessageW(c.组合框_来源, CB_SETCURSEL, 0, 0);
        editor.fillEventTypeChoices();
        SendMessageW(c.组合框_事件类型, CB_SETCURSEL, 0, 0);
        setWindowText(c.编辑框_横坐标, "100");
        setWindowText(c.编辑框_等待时间, "0.5");
        const double t1 = nowMs();
        editor.saveEditedEvent();
        paint(editor.hwnd());
        save.push_back(nowMs() - t1);

        const HWND rows = c.超级列表框_编辑录制文件_数据列表;
        LVITEMW item{};
        item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(rows, LVM_SETITEMSTATE, static_cast<WPARAM>(events / 2), reinterpret_cast<LPARAM>(&item));
        const double t2 = nowMs();
        editor.deleteSelectedEvent();
        paint(editor.hwnd());
        remove.push_back(nowMs() - t2);

        const auto shown = static_cast<int>(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0));
        if (shown != events) {
            std::fprintf(stderr, "the list shows %d rows, expected %d\n", shown, events);
            return 1;
        }
        editor.close();
        pump();
    }
    const double rawMs = stats(raw).median;
    std::printf("editor on %d events, %d runs\n", events, runs);
    print("open", stats(open), 300, rawMs);
    print("save", stats(save), 200, rawMs);
    print("delete", stats(remove), 200, rawMs);
    DeleteFileW(widen(path).c_str());
    return 0;
}
