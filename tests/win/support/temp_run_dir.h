// A fresh run directory under the temporary folder for one test, and its removal.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "common/wide.h"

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

inline void removeRunDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(widen(dir)), ec);
}

}  // namespace vorsk::test
