// Windows version of the record database's platform step.
#include <windows.h>

#include <algorithm>
#include <utility>

#include "common/long_path.h"
#include "common/handles_win.h"
#include "storage/failure_log_win.h"
#include "storage/file_store.h"

namespace vorsk {

// The traits' none value -1 is INVALID_HANDLE_VALUE, so a lock that never got a handle is never
// passed to CloseHandle.
bool OpenFileTraits::close(pointer file) noexcept { return CloseHandle(reinterpret_cast<HANDLE>(file)) != FALSE; }

// Gives the functions below access to FileLock's private member: adopt moves a UniqueFileHandle's
// HANDLE into the lock's intptr_t owner, which from then on is the only one to close it.
struct FileLockAccess {
    static HANDLE handle(const FileLock& lock) { return reinterpret_cast<HANDLE>(lock.file_.get()); }
    static void adopt(FileLock& lock, UniqueFileHandle file) {
        lock.file_.reset(reinterpret_cast<std::intptr_t>(file.release()));
    }
};

namespace {

bool writeAll(HANDLE h, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile takes a DWORD count, so a part is written in pieces of at most 1 GiB; a 3 GiB
        // part takes at least three calls.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        // A successful call that wrote nothing would loop forever, so it counts as a failure.
        if (!WriteFile(h, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// writeFailed with the system's reason as the detail, for the log and for a notice that names it.
Status writeFailure(const std::string& path, DWORD error) {
    // ERROR_SUCCESS arrives when only the closing of the staging file failed; the status then
    // carries no system text.
    return Status(StatusCode::writeFailed, path, error == ERROR_SUCCESS ? std::string() : systemErrorText(error));
}

}  // namespace

Status lockFile(const std::string& path, FileLock& lock) {
    lock.release();
    // No sharing at all: any second open of the file, by this process or another, fails with a
    // sharing violation while we hold it.
    UniqueFileHandle file(CreateFileW(widenFilePath(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    // A malformed name counts as notFound, and a lock violation counts as locked, like a sharing
    // violation.
    if (!file) {
        switch (GetLastError()) {
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND:
            case ERROR_INVALID_NAME:
                return Status(StatusCode::notFound, path);
            case ERROR_SHARING_VIOLATION:
            case ERROR_LOCK_VIOLATION:
                return Status(StatusCode::locked, path);
            default:
                return Status(StatusCode::unreadable, path);
        }
    }
    FileLockAccess::adopt(lock, std::move(file));
    return {};
}

Status readLockedFile(const FileLock& lock, std::size_t maxBytes, std::string& bytes) {
    bytes.clear();
    if (!lock.held()) return Status(StatusCode::unreadable);
    const HANDLE h = FileLockAccess::handle(lock);
    LARGE_INTEGER size{};
    // The size is checked before any allocation, so a file beyond maxBytes gives tooLarge without
    // reserving its size.
    if (!GetFileSizeEx(h, &size) || size.QuadPart < 0) return Status(StatusCode::unreadable);
    if (static_cast<std::uint64_t>(size.QuadPart) > maxBytes) return Status(StatusCode::tooLarge);
    LARGE_INTEGER start{};
    // The handle keeps its position between calls, so without this seek a second read on the same
    // lock would start at the end and read nothing.
    if (!SetFilePointerEx(h, start, nullptr, FILE_BEGIN)) return Status(StatusCode::unreadable);
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t have = 0;
    while (have < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - have, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(h, bytes.data() + have, chunk, &got, nullptr)) {
            bytes.clear();
            return Status(StatusCode::unreadable);
        }
        // End of file before the expected size: the file shrank, and what was read is kept.
        if (got == 0) break;
        have += got;
    }
    bytes.resize(have);
    return {};
}

Status replaceFile(const std::string& path, std::span<const std::string_view> parts, FileLock& held) {
    // Each decided on its own: the staging name may cross the long-path threshold where the
    // target does not.
    const std::string temp = path + ".tmp";
    {
        // CREATE_ALWAYS truncates a staging file left over from a failed write, so no old bytes
        // remain past the new ones.
        UniqueFileHandle file(CreateFileW(widenFilePath(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return writeFailure(path, GetLastError());
        bool ok = true;
        for (const auto part : parts) {
            if (!(ok = writeAll(file.get(), part))) break;
        }
        ok = ok && FlushFileBuffers(file.get());
        // Taken before the close, which may change the thread's last error.
        const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
        // A failed close fails the whole write as well.
        ok = file.close() && ok;
        if (!ok) {
            // A staging file that cannot be removed is removed with the next write's.
            (void)removeFile(temp);
            return writeFailure(path, error);
        }
    }
    held.release();  // a file that is open cannot be replaced
    // MOVEFILE_WRITE_THROUGH returns only once the move is flushed, so no separate directory sync
    // follows. The lock is already gone here: a failed move leaves the old file unchanged but no
    // longer held.
    if (!MoveFileExW(widenFilePath(temp).c_str(), widenFilePath(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        (void)removeFile(temp);
        return writeFailure(path, error);
    }
    return {};
}

Status renameWithoutReplacing(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail.
    if (MoveFileExW(widenFilePath(from).c_str(), widenFilePath(to).c_str(), MOVEFILE_WRITE_THROUGH)) return {};
    const DWORD error = GetLastError();
    // Either code may report an existing target.
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return Status(StatusCode::exists, to);
    return Status(StatusCode::writeFailed, from);
}

Status renameReplacing(const std::string& from, const std::string& to) {
    if (MoveFileExW(widenFilePath(from).c_str(), widenFilePath(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    // Only ERROR_FILE_NOT_FOUND gives notFound; a missing directory on the way gives writeFailed.
    return Status(GetLastError() == ERROR_FILE_NOT_FOUND ? StatusCode::notFound : StatusCode::writeFailed, from);
}

bool pathExists(const std::string& path) {
    // A file or a directory both count; any failure, access denied included, counts as no such
    // path.
    return GetFileAttributesW(widenFilePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

Status filesInDirectory(const std::string& dir, std::vector<std::string>& files) {
    files.clear();
    WIN32_FIND_DATAW found{};
    // FindExInfoBasic: the 8.3 names are not wanted.
    UniqueFindHandle find(FindFirstFileExW(widenFilePath(dir + "\\*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0));
    if (!find) {
        // Only a drive's empty root has not even "." to list.
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return {};
        return Status(StatusCode::unreadable, dir);
    }
    do {
        // "." and ".." carry the directory attribute, so they are left out with the other
        // directories.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) files.push_back(dir + "\\" + narrow(found.cFileName));
    } while (FindNextFileW(find.get(), &found));
    // FindNextFileW has just failed; only ERROR_NO_MORE_FILES means the listing ended normally.
    if (GetLastError() != ERROR_NO_MORE_FILES) {  // a listing cut short would hide files
        files.clear();
        return Status(StatusCode::unreadable, dir);
    }
    return {};
}

Status appendToFile(const std::string& path, std::string_view bytes) {
    // FILE_APPEND_DATA alone: every write goes to the end, also beside another copy's writes.
    UniqueFileHandle file(CreateFileW(widenFilePath(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return Status(StatusCode::writeFailed, path);
    if (!writeAll(file.get(), bytes)) return Status(StatusCode::writeFailed, path);
    return {};
}

Status sizeOfFile(const std::string& path, std::uint64_t& size) {
    size = 0;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(widenFilePath(path).c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return Status(missing ? StatusCode::notFound : StatusCode::unreadable, path);
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Status(StatusCode::unreadable, path);
    // The two 32-bit halves joined: high 1 and low 16 give 4294967312 bytes.
    size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return {};
}

Status removeFile(const std::string& path) {
    if (DeleteFileW(widenFilePath(path).c_str())) return {};
    const DWORD error = GetLastError();
    // A missing file or a missing directory on the way both leave the file gone, which is success
    // here.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
    return Status(StatusCode::writeFailed, path);
}

}  // namespace vorsk
