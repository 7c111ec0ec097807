/*
 * Finds the skin library, pulls the skin out of the executable's RCDATA resource VORSK_SKIN, and
 * hands it to the library's SkinH_AttachRes. locateSkinLibrary stores the chosen path in
 * ProgramValues, and applySkin(values) later reads it from there, so the path must be located
 * before the skin is applied. Failures are written to the failure log and come back as 0.
 */
#include "shell/skin_library_win.h"

#include "common/long_path.h"
#include "common/wide.h"
#include "common/dll_search_win.h"
#include "shell/skin_library.h"
#include "storage/failure_log_win.h"
#include "storage/file_store.h"

namespace vorsk {

namespace {

// False for a missing path and for a directory, so a folder that happens to carry the library's
// name is not passed to LoadLibraryW.
bool isFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(widenFilePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The library's entry: the callee removes the arguments (stdcall); 0 is success.
using AttachResFn = int(__stdcall*)(const void* skin, int length, const char* password, int, int, int);

}  // namespace

std::string locateSkinLibraryIn(const std::string& runDirectory, const std::string& systemDirectory) {
    return chooseSkinLibrary(runDirectory, systemDirectory, pathExists);
}

void locateSkinLibrary(ProgramValues& values) {
    // An unreadable system directory comes back empty, and chooseSkinLibrary then does not look
    // there at all.
    values.skinLibraryPath = locateSkinLibraryIn(values.runDirectory, narrow(systemDirectory()));
}

std::span<const std::byte> packagedSkin(HMODULE module) {
    // Null asks for the module that started the process, the executable itself.
    const HMODULE self = module ? module : GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(self, L"VORSK_SKIN", RT_RCDATA);
    if (found == nullptr) return {};
    const HGLOBAL loaded = LoadResource(self, found);
    // LockResource is called only on a handle that actually loaded; any failure along the way
    // yields an empty span.
    const void* data = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = SizeofResource(self, found);
    if (data == nullptr || size == 0) return {};
    // The span points into the loaded module's image rather than a copy, so it is valid only while
    // that module stays loaded.
    return {static_cast<const std::byte*>(data), size};
}

int applySkin(const std::string& libraryPath, std::span<const std::byte> skin) {
    // No library and no packaged skin are the usual case, not failures.
    if (libraryPath.empty() || skin.empty() || !isFile(libraryPath)) return 0;
    // 0x7fffffff is the largest int, so the cast to int in the call below cannot overflow.
    if (skin.size() > 0x7fffffff) {
        logFailure("skin", "the packaged skin is too large");
        return 0;
    }
    // Only ever by its full path: a bare name would be searched for.
    const std::wstring wide = widen(libraryPath);
    wchar_t full[4096];
    // On a buffer that is too short the call returns the size it needs, which is over 4095 here,
    // so a truncated path is caught by the second test.
    const DWORD length = GetFullPathNameW(wide.c_str(), 4096, full, nullptr);
    if (length == 0 || length >= 4096) {
        // A zero length is a system failure with its own last error; a path too long for the
        // buffer is logged as ERROR_FILENAME_EXCED_RANGE instead.
        logSystemFailure("skin", "GetFullPathNameW " + libraryPath, length == 0 ? GetLastError() : ERROR_FILENAME_EXCED_RANGE);
        return 0;
    }
    // Never freed: once attached, the library draws the program's windows until the program ends.
    const HMODULE library = LoadLibraryW(full);
    if (library == nullptr) {
        logSystemFailure("skin", "LoadLibraryW " + narrow(full), GetLastError());
        return 0;
    }
    // GetProcAddress returns a generic function pointer; the cast through void* turns it into the
    // stdcall entry type.
    const auto attach = reinterpret_cast<AttachResFn>(reinterpret_cast<void*>(GetProcAddress(library, "SkinH_AttachRes")));
    if (attach == nullptr) {
        logSystemFailure("skin", "GetProcAddress SkinH_AttachRes in " + narrow(full), GetLastError());
        return 0;
    }
    // No password is passed, and the three trailing arguments are zero.
    const int result = attach(skin.data(), static_cast<int>(skin.size()), nullptr, 0, 0, 0);
    if (result != 0) logFailure("skin", "SkinH_AttachRes returned " + std::to_string(result));
    // The library's 0 for success becomes this function's 1.
    return result == 0 ? 1 : 0;
}

int applySkin(const ProgramValues& values) {
    const std::span<const std::byte> skin = packagedSkin();
    if (skin.empty()) return 0;
    return applySkin(values.skinLibraryPath, skin);
}

}  // namespace vorsk
