#include "storage/file_store.h"

#include <gtest/gtest.h>

#include <utility>

#include "shared/status_assertions.h"
#include "support/temp_dir.h"

namespace vorsk {
namespace {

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

}  // namespace
}  // namespace vorsk
