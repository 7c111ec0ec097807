// The run-directory probe saves a file as the program saves its recordings and deletes it again;
// it leaves nothing behind, whatever the outcome.
#include "selftest/directory_probe.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace vorsk {
namespace {

using testing::TempDir;

bool isEmpty(const std::filesystem::path& dir) { return std::filesystem::is_empty(dir); }

TEST(DirectoryProbe, WritableDirectory) {
    TempDir dir;
    EXPECT_TRUE(canSaveAndDelete(dir.file("probe.tmp")));
    EXPECT_TRUE(isEmpty(dir.path()));
}

TEST(DirectoryProbe, AFileLeftAtThePathIsReplacedAndRemoved) {
    TempDir dir;
    testing::writeBytes(dir.file("probe.tmp"), "from an earlier run");
    testing::writeBytes(dir.file("probe.tmp.tmp"), "a staging file of an interrupted save");
    EXPECT_TRUE(canSaveAndDelete(dir.file("probe.tmp")));
    EXPECT_TRUE(isEmpty(dir.path()));
}

TEST(DirectoryProbe, NoDirectoryToWriteIn) {
    TempDir dir;
    testing::writeBytes(dir.file("plain"), "a file, not a directory");
    EXPECT_FALSE(canSaveAndDelete(dir.file("missing") + "/probe.tmp"));
    EXPECT_FALSE(canSaveAndDelete(dir.file("plain") + "/probe.tmp"));
    EXPECT_FALSE(testing::exists(dir.file("missing")));
    EXPECT_EQ(testing::readBytes(dir.file("plain")), "a file, not a directory");
}

}  // namespace
}  // namespace vorsk
