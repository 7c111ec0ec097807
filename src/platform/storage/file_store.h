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
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/unique_resource.h"
#include "storage/status.h"

namespace vorsk {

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

// Opens an existing file and takes the exclusive hold on it. Fails with notFound (also for a
// missing directory on the way), locked (held by another open database, in this process or
// another) or unreadable (access denied, a directory, an I/O error), the path as the subject.
Status lockFile(const std::string& path, FileLock& lock);

// Reads the whole file behind a held lock. Fails with tooLarge beyond `maxBytes`, or unreadable.
Status readLockedFile(const FileLock& lock, std::size_t maxBytes, std::string& bytes);

// Writes `parts` one after another as the new contents of `path`, durably, and puts them in place
// in one atomic step. `held` (the caller's hold on the old file, if any) is released on the way:
// Windows cannot replace a file that is still open. A failure (writeFailed) leaves the old file as
// it was.
Status replaceFile(const std::string& path, std::span<const std::string_view> parts, FileLock& held);

// Renames `from` to `to` unless `to` already exists (exists, `to` the subject); never overwrites.
Status renameWithoutReplacing(const std::string& from, const std::string& to);

// Renames `from` to `to`, replacing an existing `to` in one step, and makes the rename durable;
// notFound when there is no `from`. A rename takes no free space, so it works on a full disk too.
Status renameReplacing(const std::string& from, const std::string& to);

// Appends `bytes` at the end of `path`, making the file when there is none.
// Not durable and not atomic: for a log, where a torn last line is
// acceptable. Fails with writeFailed.
Status appendToFile(const std::string& path, std::string_view bytes);

// The size of the file at `path`; notFound when there is none, unreadable otherwise.
Status sizeOfFile(const std::string& path, std::uint64_t& size);

// Deletes a file; ok when it is gone, also when there was none.
Status removeFile(const std::string& path);

// Whether anything (a file or a directory) exists at `path`: the one test of the program's
// storage for a name being taken.
bool pathExists(const std::string& path);

// The files (not directories) directly in `dir`, each as `dir`, the platform's separator and the
// name, in no particular order. Unreadable when the directory cannot be listed (missing, not a
// directory, access denied); `files` is then empty.
Status filesInDirectory(const std::string& dir, std::vector<std::string>& files);

}  // namespace vorsk
