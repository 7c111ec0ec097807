// The platform step under the record database: reading a whole file while holding it locked, and
// replacing a file's contents so that a crash at any moment leaves either the old or the new file.
// Also the plain renames and deletions with which a save puts a whole recording in place.
//
// POSIX: flock() on the open descriptor (per open file description, so a second open in the same
// process is refused as well); the new contents go to "<path>.tmp", fsync, rename, fsync of the
// directory. Windows: the file is held open without sharing; the new contents go to "<path>.tmp",
// FlushFileBuffers, then MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH.
// Paths are UTF-8; on Windows a long one is handed over in its "\\?\" form (common/long_path.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/unique_resource.h"

namespace vorsk {

enum class FileStatus {
    ok,
    notFound,    // no such file (or a missing directory on the way)
    locked,      // held by another open database, in this process or another
    unreadable,  // access denied, a directory, an I/O error
    tooLarge,    // larger than the caller's limit
};

// An open file as the platform names it: a descriptor on POSIX, a HANDLE on Windows; -1 is none
// on both (INVALID_HANDLE_VALUE).
struct OpenFileTraits {
    using pointer = std::intptr_t;
    static constexpr pointer empty() noexcept { return -1; }
    static bool close(pointer file) noexcept;
};
using UniqueOpenFile = UniqueResource<OpenFileTraits>;

// Exclusive hold on an existing file for as long as the object lives. Move-only.
class FileLock {
public:
    bool held() const { return static_cast<bool>(file_); }
    void release() { file_.reset(); }

private:
    friend struct FileLockAccess;
    UniqueOpenFile file_;
};

// Opens an existing file and takes the exclusive hold on it.
FileStatus lockFile(const std::string& path, FileLock& lock);

// Reads the whole file behind a held lock; more than `maxBytes` gives tooLarge.
FileStatus readLockedFile(const FileLock& lock, std::size_t maxBytes, std::string& bytes);

// Writes `parts` one after another as the new contents of `path`, durably, and puts them in place
// in one atomic step. `held` (the caller's hold on the old file, if any) is released on the way:
// Windows cannot replace a file that is still open. False leaves the old file as it was.
bool replaceFile(const std::string& path, std::span<const std::string_view> parts, FileLock& held);

enum class RenameOutcome { done, targetExists, failed };
// Renames `from` to `to` unless `to` already exists; never overwrites.
RenameOutcome renameWithoutReplacing(const std::string& from, const std::string& to);

enum class MoveOutcome { done, sourceMissing, failed };
// Renames `from` to `to`, replacing an existing `to` in one step, and makes the rename durable.
// A rename takes no free space, so it works on a full disk too.
MoveOutcome renameReplacing(const std::string& from, const std::string& to);

// Deletes a file; true when it is gone, also when there was none.
bool removeFile(const std::string& path);

// Whether anything (a file or a directory) exists at `path`.
bool pathExists(const std::string& path);

// The files (not directories) directly in `dir`, each as `dir`, the platform's separator and the
// name, in no particular order; none when the directory cannot be read (missing, not a directory,
// access denied).
std::optional<std::vector<std::string>> filesInDirectory(const std::string& dir);

}  // namespace vorsk
