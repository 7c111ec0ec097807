/*
 * Narrows where DLLs are loaded from, reads the system directory, and loads system DLLs by a full
 * path built from it.
 */
#include "common/dll_search_win.h"

namespace vorsk {

void restrictDllSearch() {
    const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    restrictDllSearch(setDefault, SetDllDirectoryW);
}

void restrictDllSearch(SetDefaultDllDirectoriesFn setDefaultDllDirectories, SetDllDirectoryFn setDllDirectory) {
    // A missing function and a failing call both fall through to the weaker SetDllDirectoryW.
    if (setDefaultDllDirectories && setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
    setDllDirectory(L"");
}

std::wstring systemDirectory() {
    wchar_t buffer[MAX_PATH + 1];
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH + 1);
    // Zero is a failure; a result over MAX_PATH is the size the buffer would need, so nothing
    // usable was written.
    if (length == 0 || length > MAX_PATH) return {};
    std::wstring directory(buffer, length);
    // Stripped so that callers can always append exactly one backslash.
    if (directory.back() == L'\\') directory.pop_back();
    return directory;
}

HMODULE loadSystemLibrary(const wchar_t* name) {
    const std::wstring directory = systemDirectory();
    // An empty directory would give "\name", a file at the root of the current drive, so nothing
    // is loaded.
    if (directory.empty()) return nullptr;
    return LoadLibraryW((directory + L'\\' + name).c_str());
}

}  // namespace vorsk
