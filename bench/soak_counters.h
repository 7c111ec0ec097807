// What the soak benchmark counts at a checkpoint: the values the program's own owners hold, kind by
// kind; the windows of the GUI thread; and the process's memory and threads as Linux reports them.
// Wine's own counters (GetGuiResources, GetProcessHandleCount, private bytes) answer 0, so memory
// is read from /proc/<pid>/status through the Z: drive. Not /proc/self: Wine opens every file in
// its server, so "self" there is the server. The pid is found by name and confirmed by memory this
// process touches (see the benchmark).
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string>
#include <string_view>
#include <vector>

#include "common/handles_win.h"

namespace vorsk::bench {

struct NamedCount {
    const char* name;
    long value;
};

// The live count of every kind of owner the program uses.
inline std::vector<NamedCount> ownedResourceCounts() {
    namespace k = handle_traits;
    return {
        {"kernel handles", liveResources<k::Kernel>()},
        {"file handles", liveResources<k::File>()},
        {"hooks", liveResources<k::Hook>()},
        {"windows (owned)", liveResources<k::Window>()},
        {"fonts", liveResources<k::Gdi<HFONT>>()},
        {"menus", liveResources<k::Menu>()},
        {"modules", liveResources<k::Module>()},
        {"screen DCs", liveResources<k::ScreenDc>()},
        {"timer periods", liveResources<k::TimerPeriod>()},
    };
}

struct WindowCounts {
    long topLevel = 0;     // EnumThreadWindows
    long children = 0;     // EnumChildWindows under each of them, all depths
    long messageOnly = 0;  // under HWND_MESSAGE, which EnumThreadWindows does not visit
};

// The windows the calling thread (the GUI thread) owns.
inline WindowCounts threadWindowCounts() {
    struct Tally {
        std::vector<HWND> tops;
        long children = 0;
    } tally;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM t) -> BOOL {
            reinterpret_cast<Tally*>(t)->tops.push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tally));
    for (const HWND top : tally.tops)
        EnumChildWindows(
            top,
            [](HWND, LPARAM t) -> BOOL {
                ++reinterpret_cast<Tally*>(t)->children;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&tally));
    WindowCounts counts;
    counts.topLevel = static_cast<long>(tally.tops.size());
    counts.children = tally.children;
    const DWORD self = GetCurrentThreadId();
    for (HWND w = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
         w = FindWindowExW(HWND_MESSAGE, w, nullptr, nullptr))
        if (GetWindowThreadProcessId(w, nullptr) == self) ++counts.messageOnly;
    return counts;
}

// The text of a Linux file of this process, e.g. "Z:\\proc\\self\\status"; "" when it cannot be
// read. procfs files report no size, so they are read until the end.
inline std::string linuxFileText(const wchar_t* path) {
    const UniqueFileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
    std::string text;
    if (!file) return text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    return text;
}

// A field of /proc/self/status as text ("Name") or as its leading number ("VmRSS" in kB,
// "Threads"); "" or -1 when missing.
inline std::string statusField(std::string_view status, std::string_view field) {
    while (!status.empty()) {
        const auto end = status.find('\n');
        const std::string_view line = status.substr(0, end);
        if (line.size() > field.size() && line.substr(0, field.size()) == field && line[field.size()] == ':') {
            const std::string_view value = line.substr(field.size() + 1);
            const auto begin = value.find_first_not_of(" \t");
            return begin == std::string_view::npos ? std::string() : std::string(value.substr(begin));
        }
        if (end == std::string_view::npos) break;
        status.remove_prefix(end + 1);
    }
    return {};
}
inline long statusNumber(std::string_view status, std::string_view field) {
    const std::string text = statusField(status, field);
    return text.empty() ? -1 : std::strtol(text.c_str(), nullptr, 10);
}

struct ProcessFigures {
    long rssKb = -1;
    long threads = -1;
    long unixFds = -1;  // entries of /proc/<pid>/fd: the files, sockets and pipes the process holds
};

// Entries of a directory; -1 when it cannot be listed.
inline long countDirectoryEntries(const std::wstring& path) {
    std::error_code error;
    std::filesystem::directory_iterator it(path, error);
    if (error) return -1;
    long n = 0;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) return -1;
        ++n;
    }
    return n;
}

// One Linux process seen through /proc on the Z: drive.
class LinuxProcess {
public:
    explicit LinuxProcess(long pid = -1) : dir_(L"Z:\\proc\\" + std::to_wstring(pid)) {}
    std::string status() const { return linuxFileText((dir_ + L"\\status").c_str()); }
    long rssKb() const { return statusNumber(status(), "VmRSS"); }
    ProcessFigures figures() const {
        const std::string text = status();
        ProcessFigures f;
        f.rssKb = statusNumber(text, "VmRSS");
        f.threads = statusNumber(text, "Threads");
        f.unixFds = countDirectoryEntries(dir_ + L"\\fd");
        return f;
    }

private:
    std::wstring dir_;
};

// Linux pids of the processes whose name (at most 15 characters, as the kernel keeps it) is `name`.
inline std::vector<long> linuxProcessesNamed(std::string name) {
    name.resize(std::min<std::size_t>(name.size(), 15));
    std::vector<long> pids;
    std::error_code error;
    std::filesystem::directory_iterator it(L"Z:\\proc", error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::wstring entry = it->path().filename().wstring();
        if (entry.empty() || entry.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
        const long pid = std::wcstol(entry.c_str(), nullptr, 10);
        if (statusField(LinuxProcess(pid).status(), "Name") == name) pids.push_back(pid);
    }
    return pids;
}

}  // namespace vorsk::bench
