// Refreshing the recording list from an index of 10,000 rows: the whole refresh (reading the index,
// rebuilding a shown report list with the main window's styles, and its repaint), against a limit
// of 200 ms.
// Usage: recording_list_bench [work dir] [rows] [runs]
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/run_paths.h"
#include "common/wide.h"
#include "input/timing.h"
#include "storage/record_database.h"
#include "recordings/recording_files.h"
#include "recordings/recording_library_win.h"

namespace {

constexpr double kLimitMs = 200.0;

double nowMs() {
    return std::chrono::duration<double, std::milli>(vorsk::PerformanceClock::now().time_since_epoch()).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

bool writeIndex(const std::string& path, int rows) {
    if (!vorsk::createEmptyIndex(path).ok()) return false;
    vorsk::RecordDatabase db;
    if (!db.open(path).ok()) return false;
    for (int i = 0; i < rows; ++i) {
        db.addBlankRecord();
        db.writeInteger(vorsk::field::id, 1709600823 + i);
        db.writeText(vorsk::field::fileName, "录制20240305" + std::to_string(100000 + i));
        db.writeText(vorsk::field::duration, std::to_string(i % 600) + "秒");
        db.writeText(vorsk::field::createdAt, "2024-03-05 09:07:03");
    }
    return db.close().ok();
}

// The main window's part: the list's notifications go to the RecordingList.
LRESULT CALLBACK parentProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    const auto* texts = reinterpret_cast<const vorsk::RecordingList*>(GetWindowLongPtrW(w, GWLP_USERDATA));
    if (m == WM_NOTIFY && texts)
        if (const auto answer = texts->handleNotify(*reinterpret_cast<const NMHDR*>(lp))) return *answer;
    return DefWindowProcW(w, m, wp, lp);
}

HWND makeList(const vorsk::RecordingList& texts) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = parentProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"RecordingListBench";
    RegisterClassW(&wc);
    const HWND top = CreateWindowExW(0, wc.lpszClassName, L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 200,
                                     nullptr, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(top, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&texts));
    const HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                      WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA,
                                      8, 8, 328, 72, top, nullptr, wc.hInstance, nullptr);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
                 LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    const int widths[] = {0, 30, 95, 50, 130};
    for (int i = 0; i < 5; ++i) {
        LVCOLUMNW col{};
        col.mask = LVCF_WIDTH;
        col.cx = widths[i];
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&col));
    }
    return list;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring dir = argc > 1 ? argv[1] : std::wstring(temp) + L"vorsk-list-bench";
    const int rows = argc > 2 ? _wtoi(argv[2]) : 10000;
    const int runs = argc > 3 ? _wtoi(argv[3]) : 9;
    CreateDirectoryW(dir.c_str(), nullptr);
    const std::string runDir = vorsk::narrow(dir);
    if (!writeIndex(vorsk::indexPath(runDir), rows)) {
        std::fprintf(stderr, "cannot write the index in %s\n", runDir.c_str());
        return 1;
    }
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    vorsk::RecordingList texts;
    const HWND list = makeList(texts);
    pump();

    std::vector<double> refresh, read;
    for (int i = 0; i < runs; ++i) {
        double t0 = nowMs();
        std::vector<vorsk::IndexRow> indexRows;
        (void)vorsk::readIndexRows(vorsk::indexPath(runDir), indexRows);
        read.push_back(nowMs() - t0);
        t0 = nowMs();
        texts.refresh(list, runDir);
        UpdateWindow(list);  // the one repaint that follows the rebuild
        refresh.push_back(nowMs() - t0);
        pump();
    }
    const auto shown = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    const double ms = median(refresh);
    std::printf("%d index rows, median of %d runs; %ld rows shown\n", rows, runs, static_cast<long>(shown));
    std::printf("refresh (read index + rebuild list + repaint) %8.1f ms   limit %6.1f ms   ratio %5.2f  %s\n", ms,
                kLimitMs, ms / kLimitMs, ms <= kLimitMs ? "ok" : "OVER");
    std::printf("of which reading the index                   %8.1f ms\n", median(read));
    DeleteFileW(vorsk::widen(vorsk::indexPath(runDir)).c_str());
    RemoveDirectoryW(dir.c_str());
    return shown == rows ? 0 : 1;
}
