#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "recordings/record_database.h"
#include "recordings/recorded_event.h"
#include "recordings/recording_save.h"
#include "support/temp_dir.h"

namespace vorsk {
namespace {

using testing::exists;
using testing::readBytes;
using testing::TempDir;

TEST(RecordingSave, NextIndexId) {
    const struct {
        std::vector<std::int64_t> ids;
        std::int64_t now;
        std::int64_t next;
    } cases[] = {
        {{}, 1000, 1000},
        {{10, 20}, 1000, 1000},
        {{1000}, 1000, 1001},             // two saves within one second
        {{999, 5000, 3}, 1000, 5001},     // the clock was set back
        {{INT64_MAX}, 1000, INT64_MAX},   // no overflow
        {{-5}, -10, -4},
    };
    for (const auto& c : cases) {
        std::vector<IndexRow> rows;
        for (auto id : c.ids) rows.push_back({id, "", "", ""});
        EXPECT_EQ(nextIndexId(rows, c.now), c.next) << c.now;
    }
}

TEST(RecordingSave, DurationText) {
    EXPECT_EQ(durationText(0), "0秒");
    EXPECT_EQ(durationText(125), "125秒");
    EXPECT_EQ(durationText(-3), "-3秒");
}

class RecordingSaveFiles : public ::testing::Test {
protected:
    RecordingSaveFiles() {
        std::filesystem::create_directory(dir.path() / "config");
        EXPECT_TRUE(createEmptyIndex(index));
    }
    SaveRequest request(const std::string& name, std::int64_t now) const {
        return {dir.file("config/" + name + ".EDB"), index, {0, name, "3秒", "2024-03-05 21:07:03"}, now};
    }

    TempDir dir;
    std::string index = dir.file("luzhi.edb");
    EventList events{{0, 2, 257, 0, 0, 0, 119, 4, 0}, {0, 1, 513, 7, 8, 0, 0, 15, 0}};
};

TEST_F(RecordingSaveFiles, FileThenIndexRow) {
    ASSERT_EQ(saveNamedRecording(request("甲", 1000), events, sameNameIgnoringAsciiCase), SaveOutcome::saved);
    const EventList loaded = loadRecording(dir.file("config/甲.EDB"), MouseDataField::read);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1].x, 7);
    EXPECT_EQ(readIndexRows(index), (std::vector<IndexRow>{{1000, "甲", "3秒", "2024-03-05 21:07:03"}}));
}

TEST_F(RecordingSaveFiles, SameFileReplacesItsRowsAndIdsStayUnique) {
    ASSERT_EQ(saveNamedRecording(request("Abc", 1000), events, sameNameIgnoringAsciiCase), SaveOutcome::saved);
    ASSERT_EQ(saveNamedRecording(request("other", 1000), events, sameNameIgnoringAsciiCase), SaveOutcome::saved);
    ASSERT_TRUE(addIndexRow(index, {7, "abc", "1秒", "x"}));  // a stale second row for the same file
    ASSERT_EQ(saveNamedRecording(request("aBC", 990), {}, sameNameIgnoringAsciiCase), SaveOutcome::saved);
    const auto rows = readIndexRows(index);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fileName, "other");
    EXPECT_EQ(rows[0].id, 1001);
    EXPECT_EQ(rows[1].fileName, "aBC");
    EXPECT_EQ(rows[1].id, 1002);  // past every id the index held, the replaced ones included
}

TEST_F(RecordingSaveFiles, FailedFileLeavesTheIndexUntouched) {
    const std::string before = readBytes(index);
    SaveRequest r = request("x", 1000);
    r.recordingFile = dir.file("missing-directory/x.EDB");
    EXPECT_EQ(saveNamedRecording(r, events, sameNameIgnoringAsciiCase), SaveOutcome::fileFailed);
    EXPECT_EQ(readBytes(index), before);
}

TEST_F(RecordingSaveFiles, UnusableIndexKeepsTheFileAndSaysSo) {
    const struct {
        const char* what;
        std::string content;  // "" = no index at all
    } cases[] = {{"missing", ""}, {"damaged", "not a record file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(index);
        if (!c.content.empty()) testing::writeBytes(index, c.content);
        EXPECT_EQ(saveNamedRecording(request("kept", 1000), events, sameNameIgnoringAsciiCase),
                  SaveOutcome::indexFailed);
        EXPECT_TRUE(exists(dir.file("config/kept.EDB")));
        if (!c.content.empty()) {
            EXPECT_EQ(readBytes(index), c.content);
        }
    }
}

TEST_F(RecordingSaveFiles, RowThatCannotBeWrittenLeavesTheIndexAsItWas) {
    ASSERT_EQ(saveNamedRecording(request("dup", 1000), events, sameNameIgnoringAsciiCase), SaveOutcome::saved);
    const std::string before = readBytes(index);
    IndexRow row{0, "dup", "1秒", "😀"};  // GBK cannot hold the time text
    EXPECT_FALSE(addIndexRowReplacing(index, row, 2000, sameNameIgnoringAsciiCase));
    EXPECT_EQ(readBytes(index), before);  // the earlier row of "dup" was not removed
}

}  // namespace
}  // namespace vorsk
