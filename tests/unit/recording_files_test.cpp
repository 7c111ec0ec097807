/*
 * Tests storing recordings and the index as record files, and the start-up step that checks the
 * index. Saving writes a whole recording to a path and replaces any earlier file; loading fills an
 * event list and leaves it empty on any failure. Index rows are appended in order, with the file
 * name cut to its field width. prepareRecordingIndex reports in an IndexStartup whether it kept a
 * sound index, created a missing one, or moved a damaged or foreign one aside under a time-stamped
 * name before creating a fresh one. A locked, unreadable or newer index is left untouched.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shared/status_assertions.h"
#include "shared/stored_recordings.h"
#include "storage/crc32c.h"
#include "storage/record_database.h"
#include "recordings/recording_files.h"
#include "recordings/recording_index.h"
#include "support/temp_dir.h"

namespace vorsk {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// Edge values: a negative x, the largest 32-bit wait, a mouseData with its top bit set, and an id
// of 99 that saving does not keep.
EventList sampleEvents() {
    return {
        {0, 2, 257, 0, 0, 0, 119, 16, 0},                             // F8 released
        {0, 1, 512, -1920, 1079, 0, 0, 5, 0},                          // second monitor, left of the first
        {0, 1, 522, 10, 20, -120, 0, 0, static_cast<std::int32_t>(0xFF880000u)},  // wheel down
        {0, 1, 523, 1, 2, 0, 0, 2147483647, 0x20000},                 // X button
        {99, 2, 256, 0, 0, 0, 65, 0, 0},
    };
}

TEST(RecordingFiles, SchemasAreValidFieldLists) {
    TempDir dir;
    // Create accepts the recording schema, so its field list is valid.
    EXPECT_OK(RecordDatabase::create(dir.file("r.EDB"), kRecordingSchema));
    EXPECT_OK(createEmptyIndex(dir.file("luzhi.edb")));
    RecordDatabase db;
    ASSERT_OK(db.open(dir.file("luzhi.edb")));
    // A new index has no records, so the cursor starts after the last one.
    EXPECT_TRUE(db.isAfterLast());
    ASSERT_EQ(db.fields().size(), 4u);
    EXPECT_EQ(db.fields()[1].name, "文件名");
    // The file name column is 50 wide, which is why the RecordingIndex test cuts long names.
    EXPECT_EQ(db.fields()[1].width, 50);
}

TEST(RecordingFiles, SaveAndLoadARecording) {
    TempDir dir;
    const std::string path = dir.file("录制1.EDB");
    const EventList events = sampleEvents();
    ASSERT_OK(saveRecording(path, events));

    // All nine fields, mouseData included; ids are 1..n whatever the events carried.
    EventList full;
    ASSERT_OK(loadRecording(path, full));
    ASSERT_EQ(full.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        RecordedEvent expected = events[i];
        // The fifth event's 99 reads back as 5.
        expected.id = static_cast<std::int64_t>(i + 1);
        EXPECT_EQ(full[i], expected) << i;
    }
}

// What cannot be read as a recording says why, and leaves no events behind from an earlier read.
TEST(RecordingFiles, ALoadThatFailsSaysWhy) {
    TempDir dir;
    const std::string index = dir.file("luzhi.edb");
    ASSERT_OK(createEmptyIndex(index));
    const std::string damaged = dir.file("damaged.EDB");
    // Starts with the magic but has far too few bytes for a head.
    testing::writeBytes(damaged, "VORSKEDB and then nothing that holds");
    const struct {
        std::string path;
        StatusCode why;
    } cases[] = {
        {dir.file("missing.EDB"), StatusCode::notFound},
        {index, StatusCode::foreignFields},  // a record file, but not a recording
        {damaged, StatusCode::damaged},
    };
    for (const auto& c : cases) {
        EventList events = sampleEvents();
        // The status carries the path as well as the code.
        EXPECT_EQ(loadRecording(c.path, events), Status(c.why, c.path));
        // The list arrived holding five sample events; a failed load must clear them.
        EXPECT_TRUE(events.empty()) << c.path;
    }
    // Loading a missing file does not create it.
    EXPECT_FALSE(testing::exists(dir.file("missing.EDB")));
}

TEST(RecordingFiles, EmptyAndMissingRecordings) {
    TempDir dir;
    // An empty event list still makes a file that loads.
    ASSERT_OK(saveRecording(dir.file("empty.EDB"), {}));
    EventList events = sampleEvents();
    EXPECT_OK(loadRecording(dir.file("empty.EDB"), events));
    EXPECT_TRUE(events.empty());

    // The editor's next id on a database without records: the last "id" reads 0.
    RecordDatabase db;
    ASSERT_OK(db.open(dir.file("empty.EDB")));
    // With no records, goToLast leaves no current record, and readInteger then gives 0.
    db.goToLast();
    EXPECT_EQ(db.readInteger(field::id) + 1, 1);
}

TEST(RecordingFiles, SavingUnderAnExistingNameReplacesTheFile) {
    TempDir dir;
    const std::string path = dir.file("a.b.EDB");  // a name with a dot keeps its ".EDB"
    ASSERT_OK(saveRecording(path, sampleEvents()));
    // The second save replaces the first file whole: one event remains, not six.
    ASSERT_OK(saveRecording(path, EventList{{0, 1, 513, 3, 4, 0, 0, 1, 0}}));
    const EventList loaded = testing::storedEvents(path);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].eventType, 513);
}

TEST(RecordingFiles, SaveFailsForANameThatCannotBeAFile) {
    TempDir dir;
    // The parent folder does not exist, so saving fails.
    EXPECT_FALSE(saveRecording(dir.file("no/such/dir.EDB"), sampleEvents()).ok());
}

TEST(RecordingIndex, RowsInSavingOrderAndNamesCutToTheirField) {
    TempDir dir;
    const std::string index = dir.file("luzhi.edb");
    ASSERT_OK(createEmptyIndex(index));
    const std::string longName(60, 'n');
    const std::vector<IndexRow> rows{
        {1709600823, "录制20240305090703", "12秒", "2024-03-05 09:07:03"},
        {1709600823, longName, "-3秒", "2024-03-05 09:07:03"},
        {1709600900, "", "0秒", "2024-03-05 09:08:20"},
    };
    // The same seconds twice, an empty name and a negative duration text are all stored as given.
    for (const auto& r : rows) ASSERT_OK(addIndexRow(index, r));
    std::vector<IndexRow> expected = rows;
    // Only the file name is cut: 60 characters become the first 50, the field's width.
    expected[1].fileName = longName.substr(0, 50);
    EXPECT_EQ(testing::storedRows(index), expected);
}

TEST(RecordingIndex, AddingToAMissingIndexFailsAndCreatesNothing) {
    TempDir dir;
    const std::string index = dir.file("luzhi.edb");
    // Adding needs an existing index; it reports notFound with the path and creates nothing.
    EXPECT_EQ(addIndexRow(index, {1, "a", "1秒", "t"}), Status(StatusCode::notFound, index));
    EXPECT_FALSE(testing::exists(index));
    std::vector<IndexRow> rows{{1, "left over", "", ""}};
    // The rows are cleared even when the read fails.
    EXPECT_EQ(readIndexRows(index, rows).code(), StatusCode::notFound);
    EXPECT_TRUE(rows.empty());
}

// The start-up step.
class IndexStartupTest : public ::testing::Test {
protected:
    // The set-aside name below is kNow written as YYYYMMDDhhmmss: 2024, 3, 5, 9, 7, 3 gives
    // 20240305090703.
    static constexpr CalendarTime kNow{2024, 3, 5, 9, 7, 3};
    TempDir dir_;  // before the paths formed from it
    const std::string index_ = dir_.file("luzhi.edb");
    const std::string aside_ = index_ + ".damaged-20240305090703";
    // Prepare fills this with what it did and, after a set-aside, where the old file went.
    IndexStartup done_;

    Status prepare() { return prepareRecordingIndex(index_, kNow, done_); }

    // An index counts as empty here when it opens with no records and its field names match
    // kIndexSchema in order.
    void expectEmptyIndex() {
        RecordDatabase db;
        ASSERT_OK(db.open(index_));
        EXPECT_EQ(db.recordCount(), 0u);
        ASSERT_EQ(db.fields().size(), kIndexSchema.size());
        for (std::size_t i = 0; i < kIndexSchema.size(); ++i) EXPECT_EQ(db.fields()[i].name, kIndexSchema[i].name);
    }
};

TEST_F(IndexStartupTest, AMissingIndexIsCreatedEmpty) {
    ASSERT_OK(prepare());
    EXPECT_EQ(done_.action, IndexStartup::Action::created);
    expectEmptyIndex();
}

TEST_F(IndexStartupTest, ASoundIndexIsNotTouched) {
    ASSERT_OK(createEmptyIndex(index_));
    ASSERT_OK(addIndexRow(index_, {1, "录制", "1秒", "2024-03-05 09:07:03"}));
    const std::string bytes = readBytes(index_);
    struct stat before {};
    // The inode and modification time are recorded so that a rewrite with the same bytes, or a
    // replacement file, would show.
    ASSERT_EQ(::stat(index_.c_str(), &before), 0);
    EXPECT_OK(prepare());
    EXPECT_EQ(done_.action, IndexStartup::Action::kept);
    struct stat after {};
    ASSERT_EQ(::stat(index_.c_str(), &after), 0);
    EXPECT_EQ(readBytes(index_), bytes);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    // Only the index is in the folder: no set-aside copy and no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

TEST_F(IndexStartupTest, ADamagedIndexIsSetAsideWholeAndReplaced) {
    ASSERT_OK(createEmptyIndex(index_));
    ASSERT_OK(addIndexRow(index_, {1, "录制", "1秒", "t"}));
    std::string damaged = readBytes(index_);
    // The third byte from the end lies in the last record, so the record area checksum no longer
    // holds.
    damaged[damaged.size() - 3] ^= 0x10;  // a record byte: bad checksum
    writeBytes(index_, damaged);

    ASSERT_OK(prepare());
    EXPECT_EQ(done_.action, IndexStartup::Action::setAsideAndCreated);
    EXPECT_EQ(done_.setAsidePath, aside_);
    // The damaged bytes are moved aside unchanged, and a new empty index takes their place.
    EXPECT_EQ(readBytes(aside_), damaged);
    expectEmptyIndex();
}

TEST_F(IndexStartupTest, SetAsideNeverOverwritesAnEarlierOne) {
    // Every pass uses the same kNow, so the second and third set-asides get -2 and -3 instead of
    // overwriting the first; the empty file is set aside too.
    for (const std::string& content : {std::string("first foreign file"), std::string(), std::string("third")}) {
        writeBytes(index_, content);
        ASSERT_OK(prepare());
        EXPECT_EQ(done_.action, IndexStartup::Action::setAsideAndCreated);
        EXPECT_EQ(readBytes(done_.setAsidePath), content);
    }
    EXPECT_EQ(readBytes(aside_), "first foreign file");
    EXPECT_EQ(readBytes(aside_ + "-2"), "");
    EXPECT_EQ(readBytes(aside_ + "-3"), "third");
    expectEmptyIndex();
}

TEST_F(IndexStartupTest, ARecordFileWithOtherFieldsIsSetAside) {
    // A sound record file with a recording's fields under the index name is foreign, so it is set
    // aside rather than kept.
    ASSERT_OK(saveRecording(index_, EventList{{0, 1, 512, 1, 1, 0, 0, 0, 0}}));
    const std::string bytes = readBytes(index_);
    ASSERT_OK(prepare());
    EXPECT_EQ(done_.action, IndexStartup::Action::setAsideAndCreated);
    EXPECT_EQ(readBytes(aside_), bytes);
    expectEmptyIndex();
}

TEST_F(IndexStartupTest, AnUnreadableIndexIsLeftAlone) {
    ASSERT_OK(createEmptyIndex(index_));
    const std::string bytes = readBytes(index_);
    {
        RecordDatabase holder;  // another instance holding it open
        ASSERT_OK(holder.open(index_));
        // The open holder makes prepare report locked rather than damaged, and the file is left
        // unchanged.
        EXPECT_EQ(prepare(), Status(StatusCode::locked, index_));
    }
    EXPECT_EQ(readBytes(index_), bytes);

    std::filesystem::remove(index_);
    std::filesystem::create_directory(index_);  // not a file at all
    // A directory at the path is unreadable; it stays a directory and nothing is set aside.
    EXPECT_EQ(prepare(), Status(StatusCode::unreadable, index_));
    EXPECT_TRUE(std::filesystem::is_directory(index_));
    EXPECT_FALSE(testing::exists(aside_));
}

TEST_F(IndexStartupTest, ANewerIndexIsLeftAlone) {
    ASSERT_OK(createEmptyIndex(index_));
    std::string newer = readBytes(index_);
    // Sets version 2 at byte 8, then redoes the prefix checksum over bytes 0 to 11 and stores it
    // low byte first at 12 to 15, so only the version marks the file as newer.
    newer[8] = 2;  // version
    const std::uint32_t crc = crc32c(0, std::string_view(newer).substr(0, 12));
    for (int i = 0; i < 4; ++i) newer[12 + i] = static_cast<char>(crc >> (8 * i));
    writeBytes(index_, newer);
    EXPECT_EQ(prepare(), Status(StatusCode::newerVersion, index_));
    EXPECT_EQ(readBytes(index_), newer);
    EXPECT_FALSE(testing::exists(aside_));
}

}  // namespace
}  // namespace vorsk
