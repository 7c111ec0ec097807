#include "storage/file_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>
#include <vector>

#include "shared/status_assertions.h"
#include "support/temp_dir.h"

namespace vorsk {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// The hold is the open file its owner keeps: a move hands it on, a release or the end of the
// owner closes it, and nothing stays open behind either.
TEST(FileLock, TheHoldLastsAsLongAsItsOwner) {
    TempDir dir;
    const std::string path = dir.file("held.EDB");
    writeBytes(path, "x");
    const long openBefore = liveResources<OpenFileTraits>();
    {
        FileLock first;
        ASSERT_OK(lockFile(path, first));
        EXPECT_TRUE(first.held());
        FileLock other;
        EXPECT_EQ(lockFile(path, other).code(), StatusCode::locked);
        EXPECT_FALSE(other.held());

        FileLock moved = std::move(first);
        EXPECT_FALSE(first.held());
        EXPECT_TRUE(moved.held());
        EXPECT_EQ(liveResources<OpenFileTraits>(), openBefore + 1);
        EXPECT_EQ(lockFile(path, other).code(), StatusCode::locked);

        moved.release();
        EXPECT_FALSE(moved.held());
        ASSERT_OK(lockFile(path, other));
        first = std::move(other);  // the hold moves into an owner that held nothing
        EXPECT_EQ(lockFile(path, moved).code(), StatusCode::locked);
    }
    EXPECT_EQ(liveResources<OpenFileTraits>(), openBefore);
    FileLock after;
    EXPECT_OK(lockFile(path, after));
}

// Each step that fails says why and names what failed, and changes nothing.
TEST(FileStore, FailuresSayWhyAndNameWhatFailed) {
    TempDir dir;
    const std::string a = dir.file("a"), b = dir.file("b"), missing = dir.file("missing"), folder = dir.file("folder");
    writeBytes(a, "A");
    writeBytes(b, "B");
    std::filesystem::create_directory(folder);

    EXPECT_EQ(renameWithoutReplacing(a, b), Status(StatusCode::exists, b));
    EXPECT_EQ(renameWithoutReplacing(missing, dir.file("c")).code(), StatusCode::writeFailed);
    EXPECT_EQ(renameReplacing(missing, b), Status(StatusCode::notFound, missing));
    EXPECT_EQ(removeFile(folder), Status(StatusCode::writeFailed, folder));
    EXPECT_OK(removeFile(missing));  // nothing there: gone already
    FileLock lock;
    EXPECT_EQ(lockFile(missing, lock), Status(StatusCode::notFound, missing));
    EXPECT_EQ(lockFile(folder, lock), Status(StatusCode::unreadable, folder));
    const std::array<std::string_view, 1> parts{"new"};
    const std::string nowhere = dir.file("no/such/dir/f");
    EXPECT_EQ(replaceFile(nowhere, parts, lock), Status(StatusCode::writeFailed, nowhere));
    std::vector<std::string> files{"left over"};
    EXPECT_EQ(filesInDirectory(missing, files), Status(StatusCode::unreadable, missing));
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(readBytes(a), "A");
    EXPECT_EQ(readBytes(b), "B");

    ASSERT_OK(filesInDirectory(dir.path().string(), files));
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{a, b}));  // files only, not the folder
    for (const auto& [path, there] : {std::pair{a, true}, {folder, true}, {missing, false}})
        EXPECT_EQ(pathExists(path), there) << path;

    ASSERT_OK(renameReplacing(a, b));
    EXPECT_EQ(readBytes(b), "A");
    EXPECT_FALSE(pathExists(a));
    ASSERT_OK(renameWithoutReplacing(b, a));
    EXPECT_EQ(readBytes(a), "A");
    ASSERT_OK(removeFile(a));
    EXPECT_FALSE(pathExists(a));
}

}  // namespace
}  // namespace vorsk
