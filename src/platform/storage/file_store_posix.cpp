// POSIX version of the record database's platform step.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "common/run_paths.h"
#include "storage/file_store.h"

namespace vorsk {

bool OpenFileTraits::close(pointer file) noexcept { return ::close(static_cast<int>(file)) == 0; }

struct FileLockAccess {
    static int fd(const FileLock& lock) { return static_cast<int>(lock.file_.get()); }
    static void adopt(FileLock& lock, UniqueOpenFile file) { lock.file_ = std::move(file); }
};

namespace {

int fdOf(const UniqueOpenFile& file) { return static_cast<int>(file.get()); }

// A failed open gives -1, which the owner takes as none.
UniqueOpenFile openFile(const std::string& path, int flags, mode_t mode = 0) {
    return UniqueOpenFile(::open(path.c_str(), flags | O_CLOEXEC, mode));
}

// The file's content, then the rename itself, must reach the disk before the operation counts.
bool syncDirectoryOf(const std::string& path) {
    const std::string dir = parentDirectory(path);
    const UniqueOpenFile directory = openFile(dir.empty() ? "." : dir, O_RDONLY | O_DIRECTORY);
    if (!directory) return false;
    return ::fsync(fdOf(directory)) == 0 || errno == EINVAL;  // some file systems cannot sync a directory
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

FileStatus lockFile(const std::string& path, FileLock& lock) {
    lock.release();
    // A writer may put a new file in place between our open and our flock; the hold would then be
    // on the replaced file. Check that the path still names what we hold, and try again if not.
    for (int attempt = 0; attempt < 3; ++attempt) {
        UniqueOpenFile file = openFile(path, O_RDONLY);
        if (!file) return (errno == ENOENT || errno == ENOTDIR) ? FileStatus::notFound : FileStatus::unreadable;
        const int fd = fdOf(file);
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) return FileStatus::unreadable;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            return errno == EWOULDBLOCK ? FileStatus::locked : FileStatus::unreadable;
        }
        struct stat named {};
        if (::stat(path.c_str(), &named) != 0) return FileStatus::notFound;
        if (named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            FileLockAccess::adopt(lock, std::move(file));  // closing the descriptor drops its flock
            return FileStatus::ok;
        }
    }
    return FileStatus::locked;
}

FileStatus readLockedFile(const FileLock& lock, std::size_t maxBytes, std::string& bytes) {
    bytes.clear();
    if (!lock.held()) return FileStatus::unreadable;
    const int fd = FileLockAccess::fd(lock);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return FileStatus::unreadable;
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) return FileStatus::tooLarge;
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    off_t offset = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + have, bytes.size() - have, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FileStatus::unreadable;
        if (n == 0) break;  // shrank meanwhile: what was read is the file
        have += static_cast<std::size_t>(n);
        offset += n;
    }
    bytes.resize(have);
    return FileStatus::ok;
}

bool replaceFile(const std::string& path, std::span<const std::string_view> parts, FileLock& held) {
    const std::string temp = path + ".tmp";
    UniqueOpenFile file = openFile(temp, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (!file) return false;
    bool ok = true;
    for (const auto part : parts) {
        if (!(ok = writeAll(fdOf(file), part))) break;
    }
    ok = ok && ::fsync(fdOf(file)) == 0;
    ok = file.close() && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    held.release();
    syncDirectoryOf(path);  // the new file is in place either way; this makes the rename durable
    return true;
}

RenameOutcome renameWithoutReplacing(const std::string& from, const std::string& to) {
    // link() refuses an existing target, which rename() would silently replace.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) != 0) return RenameOutcome::failed;
        syncDirectoryOf(to);
        return RenameOutcome::done;
    }
    if (errno == EEXIST) return RenameOutcome::targetExists;
    if (errno != EPERM && errno != ENOTSUP && errno != EXDEV) return RenameOutcome::failed;
    // File systems without hard links: check, then rename.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return RenameOutcome::targetExists;
    if (::rename(from.c_str(), to.c_str()) != 0) return RenameOutcome::failed;
    syncDirectoryOf(to);
    return RenameOutcome::done;
}

MoveOutcome renameReplacing(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        struct stat st {};
        return (errno == ENOENT && ::lstat(from.c_str(), &st) != 0) ? MoveOutcome::sourceMissing : MoveOutcome::failed;
    }
    syncDirectoryOf(to);
    return MoveOutcome::done;
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::optional<std::vector<std::string>> filesInDirectory(const std::string& dir) {
    const std::unique_ptr<DIR, int (*)(DIR*)> stream(::opendir(dir.c_str()), &::closedir);
    if (!stream) return std::nullopt;
    std::vector<std::string> files;
    errno = 0;
    while (const dirent* entry = ::readdir(stream.get())) {
        std::string path = dir + "/" + entry->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) files.push_back(std::move(path));
        errno = 0;
    }
    if (errno != 0) return std::nullopt;  // a listing cut short would hide files
    return files;
}

}  // namespace vorsk
