#include "common/dll_search_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/wide.h"
#include "support/temp_run_dir.h"

namespace vorsk {
namespace {

namespace fs = std::filesystem;

// What the fakes below were asked.
std::vector<DWORD> setDefaultCalls;
std::vector<std::wstring> setDllDirectoryCalls;
BOOL WINAPI setDefaultSucceeds(DWORD flags) { return setDefaultCalls.push_back(flags), TRUE; }
BOOL WINAPI setDefaultFails(DWORD flags) { return setDefaultCalls.push_back(flags), FALSE; }
BOOL WINAPI recordSetDllDirectory(LPCWSTR path) {
    setDllDirectoryCalls.emplace_back(path ? path : L"(null)");
    return TRUE;
}

// Wine keeps the current directory in the search after SetDllDirectoryW(L""), where Windows drops
// it, so the fallback is checked on what it asks of the system.
TEST(DllSearchTest, FallsBackToDroppingTheCurrentDirectory) {
    struct Case {
        const char* name;
        SetDefaultDllDirectoriesFn setDefault;
        bool asksSystem32;
        std::optional<std::wstring> setDllDirectory;
    };
    const Case cases[] = {
        {"Windows 8, or 7 with the update", setDefaultSucceeds, true, std::nullopt},
        {"Windows 7 without the update", nullptr, false, L""},
        {"the system refuses", setDefaultFails, true, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDefaultCalls.clear();
        setDllDirectoryCalls.clear();
        restrictDllSearch(c.setDefault, recordSetDllDirectory);
        EXPECT_EQ(setDefaultCalls, c.asksSystem32 ? std::vector<DWORD>{LOAD_LIBRARY_SEARCH_SYSTEM32} : std::vector<DWORD>{});
        EXPECT_EQ(setDllDirectoryCalls,
                  c.setDllDirectory ? std::vector<std::wstring>{*c.setDllDirectory} : std::vector<std::wstring>{});
    }
}

fs::path testDirectory() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return fs::path(self).parent_path();
}

std::wstring moduleDirectory(HMODULE module) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    return fs::path(std::wstring(path, length)).parent_path().wstring();
}

// Loads a bare name the way a careless caller would, and tells whether it was found.
bool loadsByBareName(const fs::path& file) {
    const HMODULE module = LoadLibraryW(file.filename().c_str());
    if (module) FreeLibrary(module);
    return module != nullptr;
}

// The restriction is process-wide and cannot be undone: the names before and after differ, since
// a loaded module would be found again by its name.
TEST(DllSearchTest, RestrictedSearchFindsOnlyTheSystemDirectory) {
    const fs::path stub = testDirectory() / L"skin_library_stub.dll";
    const std::wstring tag = std::to_wstring(GetCurrentProcessId());
    const fs::path current = widen(test::makeTempRunDir(L"dll-search"));
    const fs::path inCurrent[] = {current / (L"vorsk_cwd_a_" + tag + L".dll"), current / (L"vorsk_cwd_b_" + tag + L".dll")};
    const fs::path besideExe[] = {testDirectory() / (L"vorsk_app_a_" + tag + L".dll"),
                                  testDirectory() / (L"vorsk_app_b_" + tag + L".dll")};
    for (const auto& copy : inCurrent) fs::copy_file(stub, copy);
    for (const auto& copy : besideExe) fs::copy_file(stub, copy);
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(current.c_str()));

    // Unrestricted, bare names are found in the current directory and beside the executable.
    EXPECT_TRUE(loadsByBareName(inCurrent[0]));
    EXPECT_TRUE(loadsByBareName(besideExe[0]));

    restrictDllSearch();
    EXPECT_FALSE(loadsByBareName(inCurrent[1]));
    EXPECT_FALSE(loadsByBareName(besideExe[1]));

    // System DLLs still load, by their full path.
    const HMODULE uxtheme = loadSystemLibrary(L"uxtheme.dll");
    ASSERT_NE(uxtheme, nullptr);
    EXPECT_EQ(CompareStringOrdinal(moduleDirectory(uxtheme).c_str(), -1, systemDirectory().c_str(), -1, TRUE), CSTR_EQUAL);
    EXPECT_EQ(loadSystemLibrary(inCurrent[1].filename().c_str()), nullptr);

    SetCurrentDirectoryW(previous);
    std::error_code ec;
    for (const auto& copy : besideExe) fs::remove(copy, ec);
    test::removeRunDir(narrow(current.wstring()));
}

}  // namespace
}  // namespace vorsk
