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

Status lockFile(const std::string& path, FileLock& lock) {
    lock.release();
    const auto failed = [&path](StatusCode code) { return Status(code, path); };
    // A writer may put a new file in place between our open and our flock; the hold would then be
    // on the replaced file. Check that the path still names what we hold, and try again if not.
    for (int attempt = 0; attempt < 3; ++attempt) {
        UniqueOpenFile file = openFile(path, O_RDONLY);
        if (!file) return failed((errno == ENOENT || errno == ENOTDIR) ? StatusCode::notFound : StatusCode::unreadable);
        const int fd = fdOf(file);
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) return failed(StatusCode::unreadable);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            return failed(errno == EWOULDBLOCK ? StatusCode::locked : StatusCode::unreadable);
        }
        struct stat named {};
        if (::stat(path.c_str(), &named) != 0) return failed(StatusCode::notFound);
        if (named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            FileLockAccess::adopt(lock, std::move(file));  // closing the descriptor drops its flock
            return {};
        }
    }
    return failed(StatusCode::locked);
}

Status readLockedFile(const FileLock& lock, std::size_t maxBytes, std::string& bytes) {
    bytes.clear();
    if (!lock.held()) return Status(StatusCode::unreadable);
    const int fd = FileLockAccess::fd(lock);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Status(StatusCode::unreadable);
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) return Status(StatusCode::tooLarge);
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    off_t offset = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + have, bytes.size() - have, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            bytes.clear();
            return Status(StatusCode::unreadable);
        }
        if (n == 0) break;  // shrank meanwhile: what was read is the file
        have += static_cast<std::size_t>(n);
        offset += n;
    }
    bytes.resize(have);
    return {};
}

Status replaceFile(const std::string& path, std::span<const std::string_view> parts, FileLock& held) {
    const std::string temp = path + ".tmp";
    UniqueOpenFile file = openFile(temp, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (!file) return Status(StatusCode::writeFailed, path);
    bool ok = true;
    for (const auto part : parts) {
        if (!(ok = writeAll(fdOf(file), part))) break;
    }
    ok = ok && ::fsync(fdOf(file)) == 0;
    ok = file.close() && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return Status(StatusCode::writeFailed, path);
    }
    held.release();
    syncDirectoryOf(path);  // the new file is in place either way; this makes the rename durable
    return {};
}

Status renameWithoutReplacing(const std::string& from, const std::string& to) {
    // link() refuses an existing target, which rename() would silently replace.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) != 0) return Status(StatusCode::writeFailed, from);
        syncDirectoryOf(to);
        return {};
    }
    if (errno == EEXIST) return Status(StatusCode::exists, to);
    if (errno != EPERM && errno != ENOTSUP && errno != EXDEV) return Status(StatusCode::writeFailed, from);
    // File systems without hard links: check, then rename.
    if (pathExists(to)) return Status(StatusCode::exists, to);
    if (::rename(from.c_str(), to.c_str()) != 0) return Status(StatusCode::writeFailed, from);
    syncDirectoryOf(to);
    return {};
}

Status renameReplacing(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const bool missing = errno == ENOENT && !pathExists(from);
        return Status(missing ? StatusCode::notFound : StatusCode::writeFailed, from);
    }
    syncDirectoryOf(to);
    return {};
}

Status appendToFile(const std::string& path, std::string_view bytes) {
    const UniqueOpenFile file = openFile(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (!file) return Status(StatusCode::writeFailed, path);
    if (!writeAll(fdOf(file), bytes)) return Status(StatusCode::writeFailed, path);
    return {};
}

Status sizeOfFile(const std::string& path, std::uint64_t& size) {
    size = 0;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Status(errno == ENOENT ? StatusCode::notFound : StatusCode::unreadable, path);
    if (!S_ISREG(st.st_mode)) return Status(StatusCode::unreadable, path);
    size = static_cast<std::uint64_t>(st.st_size);
    return {};
}

Status removeFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return {};
    return Status(StatusCode::writeFailed, path);
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

Status filesInDirectory(const std::string& dir, std::vector<std::string>& files) {
    files.clear();
    const std::unique_ptr<DIR, int (*)(DIR*)> stream(::opendir(dir.c_str()), &::closedir);
    if (!stream) return Status(StatusCode::unreadable, dir);
    errno = 0;
    while (const dirent* entry = ::readdir(stream.get())) {
        std::string path = dir + "/" + entry->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) files.push_back(std::move(path));
        errno = 0;
    }
    if (errno != 0) {  // a listing cut short would hide files
        files.clear();
        return Status(StatusCode::unreadable, dir);
    }
    return {};
}

}  // namespace vorsk
