#include <gtest/gtest.h>
#include <sys/stat.h>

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
    EXPECT_TRUE(RecordDatabase::create(dir.file("r.EDB"), kRecordingSchema));
    EXPECT_TRUE(createEmptyIndex(dir.file("luzhi.edb")));
    RecordDatabase db;
    ASSERT_TRUE(db.open(dir.file("luzhi.edb")));
    EXPECT_TRUE(db.isAfterLast());
    ASSERT_EQ(db.fields().size(), 4u);
    EXPECT_EQ(db.fields()[1].name, "文件名");
    EXPECT_EQ(db.fields()[1].width, 50);
}

TEST(RecordingFiles, SaveAndLoadARecording) {
    TempDir dir;
    const std::string path = dir.file("录制1.EDB");
    const EventList events = sampleEvents();
    ASSERT_TRUE(saveRecording(path, events));

    // The editor reads all nine fields; ids are 1..n whatever the events carried.
    const EventList full = loadRecording(path, MouseDataField::read);
    ASSERT_EQ(full.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        RecordedEvent expected = events[i];
        expected.id = static_cast<std::int64_t>(i + 1);
        EXPECT_EQ(full[i], expected) << i;
    }
    // Read without mouseData, it stays 0.
    const EventList played = loadRecording(path, MouseDataField::skip);
    ASSERT_EQ(played.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        RecordedEvent expected = full[i];
        expected.mouseData = 0;
        EXPECT_EQ(played[i], expected) << i;
    }
}

TEST(RecordingFiles, EmptyAndMissingRecordings) {
    TempDir dir;
    ASSERT_TRUE(saveRecording(dir.file("empty.EDB"), {}));
    EXPECT_TRUE(loadRecording(dir.file("empty.EDB"), MouseDataField::read).empty());
    EXPECT_TRUE(loadRecording(dir.file("missing.EDB"), MouseDataField::read).empty());
    EXPECT_FALSE(testing::exists(dir.file("missing.EDB")));

    // The editor's next id on a database without records: the last "id" reads 0.
    RecordDatabase db;
    ASSERT_TRUE(db.open(dir.file("empty.EDB")));
    db.goToLast();
    EXPECT_EQ(db.readInteger(field::id) + 1, 1);
}

TEST(RecordingFiles, SavingUnderAnExistingNameReplacesTheFile) {
    TempDir dir;
    const std::string path = dir.file("a.b.EDB");  // a name with a dot keeps its ".EDB"
    ASSERT_TRUE(saveRecording(path, sampleEvents()));
    ASSERT_TRUE(saveRecording(path, EventList{{0, 1, 513, 3, 4, 0, 0, 1, 0}}));
    const EventList loaded = loadRecording(path, MouseDataField::read);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].eventType, 513);
}

TEST(RecordingFiles, SaveFailsForANameThatCannotBeAFile) {
    TempDir dir;
    EXPECT_FALSE(saveRecording(dir.file("no/such/dir.EDB"), sampleEvents()));
}

TEST(RecordingIndex, RowsInSavingOrderAndNamesCutToTheirField) {
    TempDir dir;
    const std::string index = dir.file("luzhi.edb");
    ASSERT_TRUE(createEmptyIndex(index));
    const std::string longName(60, 'n');
    const std::vector<IndexRow> rows{
        {1709600823, "录制20240305090703", "12秒", "2024-03-05 09:07:03"},
        {1709600823, longName, "-3秒", "2024-03-05 09:07:03"},
        {1709600900, "", "0秒", "2024-03-05 09:08:20"},
    };
    for (const auto& r : rows) ASSERT_TRUE(addIndexRow(index, r));
    std::vector<IndexRow> expected = rows;
    expected[1].fileName = longName.substr(0, 50);
    EXPECT_EQ(readIndexRows(index), expected);
}

TEST(RecordingIndex, AddingToAMissingIndexFailsAndCreatesNothing) {
    TempDir dir;
    EXPECT_FALSE(addIndexRow(dir.file("luzhi.edb"), {1, "a", "1秒", "t"}));
    EXPECT_FALSE(testing::exists(dir.file("luzhi.edb")));
    EXPECT_TRUE(readIndexRows(dir.file("luzhi.edb")).empty());
}

// The start-up step.
class IndexStartupTest : public ::testing::Test {
protected:
    static constexpr CalendarTime kNow{2024, 3, 5, 9, 7, 3};
    TempDir dir_;  // before the paths formed from it
    const std::string index_ = dir_.file("luzhi.edb");
    const std::string aside_ = index_ + ".damaged-20240305090703";

    void expectEmptyIndex() {
        RecordDatabase db;
        ASSERT_TRUE(db.open(index_));
        EXPECT_EQ(db.recordCount(), 0u);
        ASSERT_EQ(db.fields().size(), kIndexSchema.size());
        for (std::size_t i = 0; i < kIndexSchema.size(); ++i) EXPECT_EQ(db.fields()[i].name, kIndexSchema[i].name);
    }
};

TEST_F(IndexStartupTest, AMissingIndexIsCreatedEmpty) {
    const auto r = prepareRecordingIndex(index_, kNow);
    EXPECT_EQ(r.outcome, IndexStartup::created);
    expectEmptyIndex();
}

TEST_F(IndexStartupTest, ASoundIndexIsNotTouched) {
    ASSERT_TRUE(createEmptyIndex(index_));
    ASSERT_TRUE(addIndexRow(index_, {1, "录制", "1秒", "2024-03-05 09:07:03"}));
    const std::string bytes = readBytes(index_);
    struct stat before {};
    ASSERT_EQ(::stat(index_.c_str(), &before), 0);
    EXPECT_EQ(prepareRecordingIndex(index_, kNow).outcome, IndexStartup::kept);
    struct stat after {};
    ASSERT_EQ(::stat(index_.c_str(), &after), 0);
    EXPECT_EQ(readBytes(index_), bytes);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

TEST_F(IndexStartupTest, ADamagedIndexIsSetAsideWholeAndReplaced) {
    ASSERT_TRUE(createEmptyIndex(index_));
    ASSERT_TRUE(addIndexRow(index_, {1, "录制", "1秒", "t"}));
    std::string damaged = readBytes(index_);
    damaged[damaged.size() - 3] ^= 0x10;  // a record byte: bad checksum
    writeBytes(index_, damaged);

    const auto r = prepareRecordingIndex(index_, kNow);
    EXPECT_EQ(r.outcome, IndexStartup::setAsideAndCreated);
    EXPECT_EQ(r.setAsidePath, aside_);
    EXPECT_EQ(readBytes(aside_), damaged);
    expectEmptyIndex();
}

TEST_F(IndexStartupTest, SetAsideNeverOverwritesAnEarlierOne) {
    for (const std::string& content : {std::string("first foreign file"), std::string(), std::string("third")}) {
        writeBytes(index_, content);
        const auto r = prepareRecordingIndex(index_, kNow);
        EXPECT_EQ(r.outcome, IndexStartup::setAsideAndCreated);
        EXPECT_EQ(readBytes(r.setAsidePath), content);
    }
    EXPECT_EQ(readBytes(aside_), "first foreign file");
    EXPECT_EQ(readBytes(aside_ + "-2"), "");
    EXPECT_EQ(readBytes(aside_ + "-3"), "third");
    expectEmptyIndex();
}

TEST_F(IndexStartupTest, ARecordFileWithOtherFieldsIsSetAside) {
    ASSERT_TRUE(saveRecording(index_, EventList{{0, 1, 512, 1, 1, 0, 0, 0, 0}}));
    const std::string bytes = readBytes(index_);
    EXPECT_EQ(prepareRecordingIndex(index_, kNow).outcome, IndexStartup::setAsideAndCreated);
    EXPECT_EQ(readBytes(aside_), bytes);
    expectEmptyIndex();
}

TEST_F(IndexStartupTest, AnUnreadableIndexIsLeftAlone) {
    ASSERT_TRUE(createEmptyIndex(index_));
    const std::string bytes = readBytes(index_);
    {
        RecordDatabase holder;  // another instance holding it open
        ASSERT_TRUE(holder.open(index_));
        EXPECT_EQ(prepareRecordingIndex(index_, kNow).outcome, IndexStartup::leftUnreadable);
    }
    EXPECT_EQ(readBytes(index_), bytes);

    std::filesystem::remove(index_);
    std::filesystem::create_directory(index_);  // not a file at all
    EXPECT_EQ(prepareRecordingIndex(index_, kNow).outcome, IndexStartup::leftUnreadable);
    EXPECT_TRUE(std::filesystem::is_directory(index_));
    EXPECT_FALSE(testing::exists(aside_));
}

TEST_F(IndexStartupTest, ANewerIndexIsLeftAlone) {
    ASSERT_TRUE(createEmptyIndex(index_));
    std::string newer = readBytes(index_);
    newer[8] = 2;  // version
    const std::uint32_t crc = crc32c(0, std::string_view(newer).substr(0, 12));
    for (int i = 0; i < 4; ++i) newer[12 + i] = static_cast<char>(crc >> (8 * i));
    writeBytes(index_, newer);
    EXPECT_EQ(prepareRecordingIndex(index_, kNow).outcome, IndexStartup::leftNewerVersion);
    EXPECT_EQ(readBytes(index_), newer);
    EXPECT_FALSE(testing::exists(aside_));
}

}  // namespace
}  // namespace vorsk
