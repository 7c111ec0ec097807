// What the benchmarks share about the outside probe: waiting for a window to show, and reading the
// stamps of the messages its log names.
#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace vorsk::bench {

inline HWND waitForWindow(const wchar_t* title, DWORD limitMs) {
    const ULONGLONG until = GetTickCount64() + limitMs;
    while (GetTickCount64() < until) {
        const HWND w = FindWindowW(nullptr, title);
        if (w && IsWindowVisible(w)) return w;
        Sleep(10);
    }
    return nullptr;
}

// The stamps of the probe's "msg" lines whose message is one of `names`, in the order received.
inline std::vector<std::int64_t> messageStamps(const std::wstring& log, std::initializer_list<std::string_view> names) {
    std::ifstream in(std::filesystem::path(log), std::ios::binary);
    std::vector<std::int64_t> out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        long long stamp = 0;
        std::string kind, name;
        if (!(f >> stamp >> kind >> name) || kind != "msg") continue;
        for (std::string_view wanted : names)
            if (name == wanted) out.push_back(stamp);
    }
    return out;
}

}  // namespace vorsk::bench
