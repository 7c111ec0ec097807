/*
 * Checks saving a named recording. nextIndexId picks the new row's id, durationText formats
 * seconds, and saveNamedRecording writes the recording file under a staging name before adding its
 * index row. The save removes earlier rows for the same file, found with the name comparison it is
 * given. The RecordingSaveFiles fixture and SaveScene each set up a run directory with a config
 * folder and an empty index; SaveScene also saves "other" and, if asked, an earlier "x". The
 * all-or-nothing test breaks one step, compares directory snapshots around the failed save, then
 * undoes the damage and repeats the same save to see it succeed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/ascii_case.h"
#include "shared/status_assertions.h"
#include "shared/stored_recordings.h"
#include "storage/file_store.h"
#include "storage/record_database.h"
#include "recordings/recording_files.h"
#include "recordings/recording_save.h"
#include "support/dir_snapshot.h"
#include "support/temp_dir.h"

namespace vorsk {
namespace {

using testing::changes;
using testing::readBytes;
using testing::snapshot;
using testing::TempDir;

// The id is now, unless a stored id is at or above now, in which case it is one past the largest.
// For example, {999, 5000, 3} at 1000 gives 5001, and {-5} at -10 gives -4. INT64_MAX stays put
// instead of wrapping.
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
        // Only the ids take part in choosing the next one, so the other fields stay empty.
        for (auto id : c.ids) rows.push_back({id, "", "", ""});
        EXPECT_EQ(nextIndexId(rows, c.now), c.next) << c.now;
    }
}

// The text is the seconds in decimal followed by 秒; negative values pass through with their sign.
TEST(RecordingSave, DurationText) {
    EXPECT_EQ(durationText(0), "0秒");
    EXPECT_EQ(durationText(125), "125秒");
    EXPECT_EQ(durationText(-3), "-3秒");
}

class RecordingSaveFiles : public ::testing::Test {
protected:
    // The config folder has to exist because each request puts its recording file there.
    RecordingSaveFiles() {
        std::filesystem::create_directory(dir.path() / "config");
        EXPECT_OK(createEmptyIndex(index));
    }
    // The row's id is 0 here; the save replaces it with an id chosen from now, as FileThenIndexRow
    // shows with 1000.
    SaveRequest request(const std::string& name, std::int64_t now) const {
        return {dir.file("config/" + name + ".EDB"), index, {0, name, "3秒", "2024-03-05 21:07:03"}, now};
    }

    TempDir dir;
    std::string index = dir.file("luzhi.edb");
    EventList events{{0, 2, 257, 0, 0, 0, 119, 4, 0}, {0, 1, 513, 7, 8, 0, 0, 15, 0}};
};

TEST_F(RecordingSaveFiles, FileThenIndexRow) {
    // equalIgnoringAsciiCase is how the save decides which earlier rows name the same file.
    ASSERT_OK(saveNamedRecording(request("甲", 1000), events, equalIgnoringAsciiCase));
    const EventList loaded = testing::storedEvents(dir.file("config/甲.EDB"));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1].x, 7);
    EXPECT_EQ(testing::storedRows(index), (std::vector<IndexRow>{{1000, "甲", "3秒", "2024-03-05 21:07:03"}}));
}

// Abc gets 1000 and other gets 1001. Saving aBC at 990 then removes both the Abc row and the stale
// abc row, matched ignoring ASCII case. It takes 1002, one past the largest id held, and its row
// goes after other.
TEST_F(RecordingSaveFiles, SameFileReplacesItsRowsAndIdsStayUnique) {
    ASSERT_OK(saveNamedRecording(request("Abc", 1000), events, equalIgnoringAsciiCase));
    ASSERT_OK(saveNamedRecording(request("other", 1000), events, equalIgnoringAsciiCase));
    ASSERT_OK(addIndexRow(index, {7, "abc", "1秒", "x"}));  // a stale second row for the same file
    // An empty event list still saves, and it still replaces the earlier rows.
    ASSERT_OK(saveNamedRecording(request("aBC", 990), {}, equalIgnoringAsciiCase));
    const auto rows = testing::storedRows(index);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fileName, "other");
    EXPECT_EQ(rows[0].id, 1001);
    EXPECT_EQ(rows[1].fileName, "aBC");
    EXPECT_EQ(rows[1].id, 1002);  // past every id the index held, the replaced ones included
}

TEST_F(RecordingSaveFiles, FailedFileLeavesTheIndexUntouched) {
    const std::string before = readBytes(index);
    SaveRequest r = request("x", 1000);
    // A recording path in a directory that does not exist makes the staging write fail. The status
    // names the staging file, not the recording file, and the index bytes stay as they were.
    r.recordingFile = dir.file("missing-directory/x.EDB");
    EXPECT_EQ(saveNamedRecording(r, events, equalIgnoringAsciiCase),
              Status(StatusCode::writeFailed, r.recordingFile + kStagingSuffix));
    EXPECT_EQ(readBytes(index), before);
}

// A run directory with one other recording and, on request, an earlier recording under the name
// being saved, each listed in the index.
struct SaveScene {
    // other gets id 100 and the earlier x gets id 200, since each save into the index takes its
    // given time.
    explicit SaveScene(bool earlier) {
        std::filesystem::create_directory(dir.path() / "config");
        EXPECT_OK(createEmptyIndex(index));
        EXPECT_OK(saveNamedRecording(request("other", 100), EventList(2), equalIgnoringAsciiCase));
        if (earlier) {
            EXPECT_OK(saveNamedRecording(request("x", 200), EventList(1), equalIgnoringAsciiCase));
        }
    }
    SaveRequest request(const std::string& name, std::int64_t now) const {
        return {dir.file("config/" + name + ".EDB"), index, {0, name, "1秒", "2024-03-05 21:07:03"}, now};
    }

    TempDir dir;
    std::string index = dir.file("luzhi.edb");
    std::string target = dir.file("config/x.EDB");
    std::string staging = target + kStagingSuffix;
};

// Each case runs twice, once for a new name and once replacing an earlier x. failed is a member
// pointer, so the expected status names this scene's own path.
TEST(RecordingSaveAllOrNothing, FailedSaveChangesNothingAndTheSameSaveThenSucceeds) {
    using Undo = std::function<void()>;
    const struct {
        const char* what;
        std::function<Undo(SaveScene&)> sabotage;
        StatusCode why;
        std::string SaveScene::*failed;  // the file the status names
    } cases[] = {
        {"recording file cannot be written",
         [](SaveScene& s) -> Undo {
             const std::string obstacle = s.staging;  // a directory where the file goes
             std::filesystem::create_directory(obstacle);
             // Removing the directory lets the retry below write the staging file.
             return [obstacle] { std::filesystem::remove(obstacle); };
         },
         StatusCode::writeFailed, &SaveScene::staging},
        {"index held by another program",
         [](SaveScene& s) -> Undo {
             // The lock sits behind a shared_ptr so the returned std::function can keep it, and
             // release it when undo runs.
             auto lock = std::make_shared<FileLock>();
             EXPECT_OK(lockFile(s.index, *lock));
             return [lock] { lock->release(); };
         },
         StatusCode::locked, &SaveScene::index},
        {"index missing",
         [](SaveScene& s) -> Undo {
             const std::string away = s.dir.file("elsewhere");
             // Moving the index aside makes it missing; undo moves it back under its own name.
             std::filesystem::rename(s.index, away);
             return [away, index = s.index] { std::filesystem::rename(away, index); };
         },
         StatusCode::notFound, &SaveScene::index},
        {"index damaged",
         [](SaveScene& s) -> Undo {
             // The good bytes are kept so undo can restore the index exactly.
             const std::string good = readBytes(s.index);
             testing::writeBytes(s.index, "not a record file");
             return [good, index = s.index] { testing::writeBytes(index, good); };
         },
         StatusCode::damaged, &SaveScene::index},
    };
    const EventList events{
        {0, 2, 256, 0, 0, 0, 65, 4, 0}, {0, 2, 257, 0, 0, 0, 65, 9, 0}, {0, 1, 513, 7, 8, 0, 0, 15, 0}};
    for (const auto& c : cases) {
        for (const bool earlier : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (earlier ? ", replacing an earlier recording" : ", new name"));
            SaveScene scene(earlier);
            const Undo undo = c.sabotage(scene);
            // Taken after the sabotage, so the comparison sees only what the failed save changed.
            const auto before = snapshot(scene.dir.path());
            EXPECT_EQ(saveNamedRecording(scene.request("x", 1000), events, equalIgnoringAsciiCase),
                      Status(c.why, scene.*c.failed));
            EXPECT_EQ(changes(before, snapshot(scene.dir.path())), "");  // every byte as it was, nothing left

            undo();
            // The other recording's bytes, kept to show that the retry leaves that file alone.
            const auto otherBefore = readBytes(scene.dir.file("config/other.EDB"));
            ASSERT_OK(saveNamedRecording(scene.request("x", 1000), events, equalIgnoringAsciiCase));
            EXPECT_EQ(testing::storedEvents(scene.target).size(), 3u);
            const auto rows = testing::storedRows(scene.index);
            // There are two rows in both runs: the earlier x row is replaced, not added to.
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(rows[0].fileName, "other");
            EXPECT_EQ(rows[1].fileName, "x");
            EXPECT_EQ(readBytes(scene.dir.file("config/other.EDB")), otherBefore);
            std::set<std::string> config;
            for (const auto& e : std::filesystem::directory_iterator(scene.dir.path() / "config"))
                config.insert(e.path().filename().string());
            // Only the two recordings remain, so neither a staging file nor a backup file is left
            // after the save.
            EXPECT_EQ(config, (std::set<std::string>{"other.EDB", "x.EDB"}));
        }
    }
}

TEST(RecordingSaveAllOrNothing, BackupLeftByAnInterruptedSaveIsNeverDeleted) {
    // A save cut off between setting the earlier file aside and putting the new one in place leaves
    // the earlier recording only under its backup name.
    SaveScene scene(false);
    const std::string backup = scene.target + kBackupSuffix;
    // These bytes are not a recording but stand as the only copy; the save of x succeeds beside
    // them and leaves them as they are.
    testing::writeBytes(backup, "the only copy");
    ASSERT_OK(saveNamedRecording(scene.request("x", 1000), EventList(1), equalIgnoringAsciiCase));
    EXPECT_EQ(readBytes(backup), "the only copy");
}

TEST_F(RecordingSaveFiles, RowThatCannotBeWrittenLeavesTheIndexAsItWas) {
    ASSERT_OK(saveNamedRecording(request("dup", 1000), events, equalIgnoringAsciiCase));
    const std::string before = readBytes(index);
    IndexRow row{0, "dup", "1秒", "😀"};  // GBK cannot hold the time text
    // Called directly with now 2000. The row's time text cannot be encoded, so the call reports
    // invalid and names the index. The removal of the earlier row does not happen either.
    EXPECT_EQ(addIndexRowReplacing(index, row, 2000, equalIgnoringAsciiCase), Status(StatusCode::invalid, index));
    EXPECT_EQ(readBytes(index), before);  // the earlier row of "dup" was not removed
}

}  // namespace
}  // namespace vorsk
