// A fresh run directory under the temporary folder for one test, and its removal.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "common/long_path.h"
#include "common/wide.h"
#include "common/handles_win.h"

namespace vorsk::test {

// "<temp>\vorsk-<tag>-<process>-<ticks>", created empty; with `withConfig` also its config folder.
inline std::string makeTempRunDir(const std::wstring& tag, bool withConfig = false) {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    const std::wstring dir = std::wstring(base) + L"vorsk-" + tag + L"-" + std::to_wstring(GetCurrentProcessId()) +
                             L"-" + std::to_wstring(GetTickCount64());
    CreateDirectoryW(dir.c_str(), nullptr);
    if (withConfig) CreateDirectoryW((dir + L"\\config").c_str(), nullptr);
    return narrow(dir);
}

// Removes `path` and everything under it through the form long paths need: std::filesystem of
// this runtime fails on a tree past MAX_PATH, also when handed the "\\?\" form. Best effort.
inline void removeTree(const std::string& path) {
    WIN32_FIND_DATAW found{};
    {
        const UniqueFindHandle find(FindFirstFileW(widenFilePath(path + "\\*").c_str(), &found));
        if (find) {
            do {
                const std::wstring name = found.cFileName;
                if (name == L"." || name == L"..") continue;
                const std::string child = path + "\\" + narrow(name);
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeTree(child);
                else DeleteFileW(widenFilePath(child).c_str());
            } while (FindNextFileW(find.get(), &found));
        }
    }
    RemoveDirectoryW(widenFilePath(path).c_str());
}

inline void removeRunDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(widen(dir)), ec);
}

}  // namespace vorsk::test
