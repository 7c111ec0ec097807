/*
 * Checks the recording list helpers against real files in a temporary directory: the cells one
 * index row shows, whether a name is listed, removing a record by id, and the path a recording
 * name maps to inside the config folder. Indexes are built with createEmptyIndex and addIndexRow,
 * then read back through storedRows or as raw bytes, so each assertion sees what actually reached
 * the file. RecordRemovalTest seeds four rows in SetUp, two of them sharing id 20. That lets the
 * tests see which of two equal ids goes first, and that a refused removal leaves the bytes alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "shared/status_assertions.h"
#include "shared/stored_recordings.h"
#include "storage/record_database.h"
#include "common/run_paths.h"
#include "recordings/recording_library.h"
#include "support/temp_dir.h"

namespace vorsk {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// The cells are the id in decimal, then the position, then the row's three texts in their order.
// The int64 minimum shows the most negative id printed in full, and position 10000 shows the
// position printed as given.
TEST(RecordingList, CellsShowTheIdInDecimalAndThePositionFromOne) {
    const IndexRow row{1709600823, "录制20240305090703", "12秒", "2024-03-05 09:07:03"};
    EXPECT_EQ(recordingListCells(row, 1),
              (RecordingListCells{"1709600823", "1", "录制20240305090703", "12秒", "2024-03-05 09:07:03"}));
    EXPECT_EQ(recordingListCells({std::numeric_limits<std::int64_t>::min(), "", "", ""}, 10000)[0],
              "-9223372036854775808");
    EXPECT_EQ(recordingListCells({0, "", "", ""}, 10000)[1], "10000");
}

// Listed means a row carries exactly the name, as the list shows it; an index that cannot be read
// lists nothing.
TEST(RecordingList, ANameIsListedOnlyAsTheListShowsIt) {
    TempDir dir;
    const std::string run = dir.file("r");  // joined with '\\': one file name on POSIX
    // With no index written yet, the answer is false rather than an error.
    EXPECT_FALSE(isRecordingListed(run, "录制"));
    ASSERT_OK(createEmptyIndex(indexPath(run)));
    ASSERT_OK(addIndexRow(indexPath(run), {1, "录制 Abc", "1秒", "t"}));
    // An empty file name is a row like any other, so the empty name counts as listed below.
    ASSERT_OK(addIndexRow(indexPath(run), {2, "", "1秒", "t"}));
    EXPECT_TRUE(isRecordingListed(run, "录制 Abc"));
    EXPECT_TRUE(isRecordingListed(run, ""));
    // The match is exact: a change of case, a leading or trailing space, or a prefix of a listed
    // name does not count as listed.
    for (const char* other : {"录制 abc", "录制 Abc ", " 录制 Abc", "录制"})
        EXPECT_FALSE(isRecordingListed(run, other)) << other;
    // Once the index bytes are no longer a record file, the name that matched before is not
    // listed.
    writeBytes(indexPath(run), "damaged");
    EXPECT_FALSE(isRecordingListed(run, "录制 Abc"));
}

class RecordRemovalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_OK(createEmptyIndex(index_));
        // Two rows saved within the same second share an id.
        for (const IndexRow& r : {IndexRow{10, "a", "1秒", "t"}, IndexRow{20, "b", "1秒", "t"},
                                  IndexRow{20, "c", "1秒", "t"}, IndexRow{30, "d", "1秒", "t"}})
            ASSERT_OK(addIndexRow(index_, r));
    }
    // Reads the rows back in stored order, so a test can see which of the two rows with id 20 was
    // removed.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& r : testing::storedRows(index_)) out.push_back(r.fileName);
        return out;
    }
    TempDir dir_;
    // Declared after dir_ so the directory exists when this path is built; members initialise in
    // declaration order.
    const std::string index_ = dir_.file("luzhi.edb");
};

// The first call removes "b", the earlier of the two rows with id 20; the second call then finds
// "c".
TEST_F(RecordRemovalTest, TheFirstRowWithTheIdGoes) {
    EXPECT_OK(removeRecordWithId(index_, "20"));
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_OK(removeRecordWithId(index_, "20"));
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "d"}));
}

TEST_F(RecordRemovalTest, NoMatchLeavesTheFileByteForByte) {
    const std::string before = readBytes(index_);
    // The id is compared as text against the decimal id. A leading zero, a plus sign, a space or
    // the empty id therefore matches none of 10, 20 or 30.
    for (const char* id : {"99", "010", "+10", " 10", ""})
        EXPECT_EQ(removeRecordWithId(index_, id).code(), StatusCode::notFound) << id;
    EXPECT_EQ(readBytes(index_), before);
    // A missing index also gives notFound, and the call does not create the file.
    EXPECT_EQ(removeRecordWithId(dir_.file("missing.edb"), "10").code(), StatusCode::notFound);
    EXPECT_FALSE(testing::exists(dir_.file("missing.edb")));
}

TEST_F(RecordRemovalTest, AnIndexThatCannotBeChangedIsReportedAndKept) {
    const std::string before = readBytes(index_);
    {
        RecordDatabase holder;  // another instance holding it open
        ASSERT_OK(holder.open(index_));
        // While holder has the index open, removal reports locked and names the index path.
        EXPECT_EQ(removeRecordWithId(index_, "10"), Status(StatusCode::locked, index_));
    }
    EXPECT_EQ(readBytes(index_), before);

    std::string damaged = before;
    // Flipping one bit of the last byte damages the file. Removal then reports damaged and leaves
    // the damaged bytes as they were.
    damaged[damaged.size() - 1] ^= 0x40;
    writeBytes(index_, damaged);
    EXPECT_EQ(removeRecordWithId(index_, "10"), Status(StatusCode::damaged, index_));
    EXPECT_EQ(readBytes(index_), damaged);
}

TEST(RecordingFileInConfig, NamesThatStayInTheConfigFolder) {
    const struct {
        const char* name;
        const char* file;  // nullptr: refused
    } cases[] = {
        {"录制20240305090703", "R\\config\\录制20240305090703.EDB"},
        {"", "R\\config\\.EDB"},
        {"a.b", "R\\config\\a.b.EDB"},
        {"..", "R\\config\\...EDB"},  // one component: a file name once ".EDB" follows
        {" ", "R\\config\\ .EDB"},
        // Only files directly in the config folder: a separator anywhere refuses the name.
        {"sub\\x", nullptr},
        {"sub/x", nullptr},
        {"x..\\y", nullptr},
        {"x\\", nullptr},
        {"..\\luzhi", nullptr},
        {"../luzhi", nullptr},
        {"a\\..\\..\\x", nullptr},
        {"...\\x", nullptr},
        {". .\\x", nullptr},
        {".\\x", nullptr},
        {"\\x", nullptr},
        {"\\\\server\\share\\x", nullptr},
        {"C:x", nullptr},
        {"C:\\Windows\\x", nullptr},
        {"x:stream", nullptr},
    };
    for (const auto& c : cases) {
        // Each accepted name becomes the root, then config, then the name followed by .EDB, joined
        // with backslashes.
        const auto file = recordingFileInConfig("R", c.name);
        if (c.file) {
            EXPECT_EQ(file, std::optional<std::string>(c.file)) << c.name;
        } else {
            EXPECT_EQ(file, std::nullopt) << c.name;
        }
    }
}

}  // namespace
}  // namespace vorsk
