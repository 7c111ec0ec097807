// Where the program's DLLs come from: the system directory, never the current directory.
#pragma once

#include <windows.h>

#include <string>

namespace vorsk {

using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
using SetDllDirectoryFn = BOOL(WINAPI*)(LPCWSTR);

// Limits the DLL search to the system directory. SetDefaultDllDirectories is looked up at run time:
// a Windows 7 without update KB2533623 lacks it and would refuse to start a program importing it.
// Where it is missing or fails, only the current directory is taken out of the search
// (SetDllDirectoryW with ""; Wine ignores that, Windows honours it).
void restrictDllSearch();
// The same with given functions (setDefaultDllDirectories null: the system lacks it).
void restrictDllSearch(SetDefaultDllDirectoriesFn setDefaultDllDirectories, SetDllDirectoryFn setDllDirectory);

// The system directory without a trailing backslash; empty when it cannot be read.
std::wstring systemDirectory();
// Loads a DLL of the system directory by its full path, which needs no search flag of a newer
// Windows. Null when it cannot be loaded.
HMODULE loadSystemLibrary(const wchar_t* name);

}  // namespace vorsk
