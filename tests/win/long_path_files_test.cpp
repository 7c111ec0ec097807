// Recordings under a run directory longer than MAX_PATH. Wine does not enforce the 260-character
// limit, so this shows that every file function takes the "\\?\" form the program hands it and
// that the form names the files meant (the limit itself only Windows can show).
#include <windows.h>

#include <gtest/gtest.h>


#include "common/long_path.h"
#include "common/run_paths.h"
#include "common/text_codec.h"
#include "common/wide.h"
#include "recordings/recording_files.h"
#include "recordings/recording_index.h"
#include "recordings/recording_save.h"
#include "recordings/storage_setup.h"
#include "shared/status_assertions.h"
#include "shared/stored_recordings.h"
#include "storage/file_store.h"
#include "support/temp_run_dir.h"

namespace vorsk {
namespace {

// The path goes through widenFilePath like the program's own file calls. Any failure, not only a
// missing file, counts as absent.
bool exists(const std::string& path) { return GetFileAttributesW(widenFilePath(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// Names match only when equal byte for byte. This is the name matcher handed to
// saveNamedRecording.
bool sameName(std::string_view a, std::string_view b) { return a == b; }

// "<temp>\vorsk-长路径-<pid>-<n>" holding a run directory seven levels deeper, ~330 characters.
class LongRunDirectory : public ::testing::Test {
protected:
    // Level 0 creates the root itself; levels 1 to 7 each add one component. Each component takes
    // 8 UTF-16 units before the 30 'x's, so 38 in all, and seven of them give 266 before the temp
    // path is counted. The process id and the static counter keep the roots apart, so
    // CreateDirectoryW, which fails on an existing directory, succeeds.
    void SetUp() override {
        wchar_t base[MAX_PATH + 1]{};
        // GetTempPathW ends the path with a backslash, so the name can be appended directly.
        GetTempPathW(MAX_PATH + 1, base);
        static int counter = 0;
        root_ = narrow(base) + "vorsk-长路径-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
        runDir_ = root_;
        for (int level = 0; level < 8; ++level) {
            if (level > 0) runDir_ += "\\我的 工具 " + std::to_string(level) + std::string(30, 'x');
            ASSERT_TRUE(CreateDirectoryW(widenFilePath(runDir_).c_str(), nullptr)) << runDir_;
        }
        // Length is measured in UTF-16 units, the same units the 260-character limit counts.
        ASSERT_GT(utf8ToUtf16(recordingPath(runDir_, "测试 录制一")).size(), 260u);
    }
    void TearDown() override { test::removeTree(root_); }  // the files below it lie past MAX_PATH

    std::string root_, runDir_;
};

TEST_F(LongRunDirectory, StorageSetUpSaveReplaceListAndDeleteReachTheFiles) {
    prepareStorage(runDir_);
    ASSERT_TRUE(exists(configDirectoryPath(runDir_)));
    ASSERT_TRUE(exists(indexPath(runDir_)));
    EXPECT_TRUE(testing::storedRows(indexPath(runDir_)).empty());

    const std::string file = recordingPath(runDir_, "测试 录制一");
    const EventList first{{0, 2, 256, 0, 0, 0, 65, 5, 0}};
    const EventList second{{0, 1, 513, 3, 4, 0, 0, 7, 0}, {0, 1, 514, 3, 4, 0, 0, 9, 0}};
    // Both saves use the same name and request, so the second must replace the first's events
    // rather than add a second recording or index row.
    for (const EventList* events : {&first, &second}) {  // the second replaces the first
        const SaveRequest request{file, indexPath(runDir_), IndexRow{0, "测试 录制一", "1秒", "2024-03-05 09:07:03"},
                                  1709600823};
        ASSERT_OK(saveNamedRecording(request, *events, sameName));
    }
    EventList expected = second;
    // The stored events come back numbered from 1 in their saved order, so the expected list gets
    // the same ids.
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i].id = static_cast<std::int64_t>(i + 1);
    EXPECT_EQ(testing::storedEvents(file), expected);
    const auto rows = testing::storedRows(indexPath(runDir_));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fileName, "测试 录制一");
    // No staging, backup or .tmp file may be left beside the recording once the replacing save has
    // finished.
    for (const char* leftover : {kStagingSuffix, kBackupSuffix, ".tmp"}) EXPECT_FALSE(exists(file + leftover)) << leftover;

    // The row is removed by its id written as a string.
    EXPECT_OK(removeRecordWithId(indexPath(runDir_), std::to_string(rows[0].id)));
    EXPECT_OK(removeFile(file));
    EXPECT_FALSE(exists(file));
    EXPECT_TRUE(testing::storedRows(indexPath(runDir_)).empty());
}

TEST_F(LongRunDirectory, ADamagedIndexIsSetAsideBesideIt) {
    prepareStorage(runDir_);
    const std::string index = indexPath(runDir_);
    // CREATE_ALWAYS empties the index, which is then left holding only the 7 bytes of "damaged".
    const HANDLE h = CreateFileW(widenFilePath(index).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, "damaged", 7, &written, nullptr);
    CloseHandle(h);
    IndexStartup done;
    // Startup cannot use the damaged file, so it moves it aside and creates an empty index. Both
    // steps have to work at the long path.
    ASSERT_OK(prepareRecordingIndex(index, CalendarTime{2024, 3, 5, 9, 7, 3}, done));
    ASSERT_EQ(done.action, IndexStartup::Action::setAsideAndCreated);
    EXPECT_TRUE(exists(done.setAsidePath));
    EXPECT_TRUE(testing::storedRows(index).empty());
}

}  // namespace
}  // namespace vorsk
