// A save cut off after any of its steps, then the repair at the next start: the files and the index
// are those of before the save or of after it, never a mix, and nothing of the save is left.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "common/ascii_case.h"
#include "recordings/recording_files.h"
#include "recordings/recording_save.h"
#include "recordings/save_intent.h"
#include "recordings/save_repair.h"
#include "shared/status_assertions.h"
#include "shared/stored_recordings.h"
#include "storage/crc32c.h"
#include "storage/file_store.h"
#include "storage/record_database.h"
#include "support/dir_snapshot.h"
#include "support/temp_dir.h"

namespace vorsk {
namespace {

using testing::changes;
using testing::readBytes;
using testing::snapshot;
using testing::TempDir;
using testing::writeBytes;
using Snapshot = std::map<std::string, std::string>;

constexpr CalendarTime kNow{2024, 3, 5, 9, 7, 3};
constexpr char kKeptAside[] = "config/x.EDB.earlier-20240305090703";

// A run directory with one other recording and, on request, an earlier recording "x", each listed;
// the save under test writes "x".
struct Scene {
    explicit Scene(bool earlier) {
        std::filesystem::create_directory(dir.path() / "config");
        EXPECT_OK(createEmptyIndex(index));
        EXPECT_OK(save("other", EventList(2), 100));
        if (earlier) {
            EXPECT_OK(save("x", EventList(1), 200));
        }
    }
    Status save(const std::string& name, const EventList& events, std::int64_t now,
                     const SaveStepGate& gate = {}) {
        const SaveRequest request{dir.file("config/" + name + ".EDB"), index, {0, name, "1秒", "2024-03-05 21:07:03"},
                                  now};
        return saveNamedRecording(request, events, equalIgnoringAsciiCase, gate);
    }
    // The save under test, stopped after `step` as the end of its process would stop it.
    Status saveStoppedAfter(SaveStep step) {
        return save("x", kEvents, 1000, [step](SaveStep reached) { return reached != step; });
    }
    SaveRepairReport repair() const { return repairInterruptedSaves(config, index, kNow); }
    Snapshot files() const { return snapshot(dir.path()); }

    static inline const EventList kEvents{
        {0, 2, 256, 0, 0, 0, 65, 4, 0}, {0, 2, 257, 0, 0, 0, 65, 9, 0}, {0, 1, 513, 7, 8, 0, 0, 15, 0}};
    TempDir dir;
    std::string config = dir.file("config");
    std::string index = dir.file("luzhi.edb");
    std::string target = dir.file("config/x.EDB");
};

// The files of a finished save of "x", for comparison.
Snapshot savedFiles(bool earlier) {
    Scene finished(earlier);
    EXPECT_OK(finished.save("x", Scene::kEvents, 1000));
    return finished.files();
}

// Half of a file, under the name its atomic replace writes first, in place of the file itself: the
// process ended while writing it.
void tearWrite(const std::string& path) {
    const std::string bytes = readBytes(path);
    writeBytes(path + ".tmp", bytes.substr(0, bytes.size() / 2));
}

TEST(SaveRepair, ASaveCutOffAfterAnyStepIsWhollyUndoneOrFinished) {
    const struct {
        const char* what;
        SaveStep stop;
        std::function<void(Scene&)> tear;  // a write cut off half way after the stop
        bool committed;
    } cases[] = {
        {"staging file written", SaveStep::stagingWritten, {}, false},
        {"staging file half written",
         SaveStep::stagingWritten,
         [](Scene& s) {
             tearWrite(s.target + kStagingSuffix);
             std::filesystem::remove(s.target + kStagingSuffix);
         },
         false},
        {"intent half written", SaveStep::stagingWritten,
         [](Scene& s) { writeBytes(s.target + kIntentSuffix + ".tmp", "VORSKEDB\x01"); }, false},
        {"intent written", SaveStep::intentWritten, {}, false},
        {"earlier file set aside", SaveStep::earlierSetAside, {}, false},
        {"new file in place", SaveStep::newInPlace, {}, false},
        {"index half written", SaveStep::newInPlace, [](Scene& s) { tearWrite(s.index); }, false},
        {"row committed", SaveStep::rowCommitted, {}, true},
        {"row committed, the editor's rewrite of the file half written", SaveStep::rowCommitted,
         [](Scene& s) { tearWrite(s.target); }, true},
        {"earlier file removed", SaveStep::backupRemoved, {}, true},
    };
    for (const bool earlier : {false, true}) {
        const Snapshot after = savedFiles(earlier);
        for (const auto& c : cases) {
            const bool setsAside = c.stop == SaveStep::earlierSetAside || c.stop == SaveStep::backupRemoved;
            if (setsAside && !earlier) continue;  // a new name has no earlier file
            SCOPED_TRACE(std::string(c.what) + (earlier ? ", replacing an earlier recording" : ", new name"));
            Scene scene(earlier);
            const Snapshot before = scene.files();
            ASSERT_EQ(scene.saveStoppedAfter(c.stop).code(), StatusCode::stopped);
            if (c.tear) c.tear(scene);

            const SaveRepairReport report = scene.repair();
            EXPECT_EQ(changes(c.committed ? after : before, scene.files()), "");
            const bool intentWritten = c.stop != SaveStep::stagingWritten;
            EXPECT_EQ(report.finished, intentWritten && c.committed ? 1 : 0);
            EXPECT_EQ(report.undone, intentWritten && !c.committed ? 1 : 0);
            EXPECT_EQ(report.restored + report.keptAside + report.leftAsFound + report.incomplete, 0);

            // Nothing of the cut-off save stands in the way of the next one.
            ASSERT_OK(scene.save("x", Scene::kEvents, 1000));
            if (!c.committed) {
                EXPECT_EQ(changes(after, scene.files()), "");
            }
        }
    }
}

TEST(SaveRepair, EachCutOffSaveIsRepairedOnItsOwn) {
    Scene scene(true);
    ASSERT_EQ(scene.saveStoppedAfter(SaveStep::rowCommitted).code(), StatusCode::stopped);
    const std::string newX = readBytes(scene.target);
    ASSERT_EQ(scene.save("y", EventList(4), 1000, [](SaveStep s) { return s != SaveStep::newInPlace; }).code(),
              StatusCode::stopped);
    const SaveRepairReport report = scene.repair();
    EXPECT_EQ(report.finished, 1);
    EXPECT_EQ(report.undone, 1);
    EXPECT_EQ(readBytes(scene.target), newX);
    const auto rows = testing::storedRows(scene.index);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fileName, "other");
    EXPECT_EQ(rows[1], (IndexRow{1000, "x", "1秒", "2024-03-05 21:07:03"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scene.config), {}), 2);  // other.EDB, x.EDB
}

TEST(SaveRepair, ASaveWaitsWhileAnEarlierOneOfTheSameRecordingIsCutOff) {
    // An earlier file only under its backup name is the sole copy of a recording; a second save
    // would overwrite the cut-off one's intent or that backup.
    for (const SaveStep stop : {SaveStep::intentWritten, SaveStep::earlierSetAside, SaveStep::newInPlace}) {
        Scene scene(true);
        const Snapshot before = scene.files();
        ASSERT_EQ(scene.saveStoppedAfter(stop).code(), StatusCode::stopped);
        const Snapshot cutOff = scene.files();
        EXPECT_EQ(scene.save("x", EventList(5), 2000).code(), StatusCode::unfinished);
        EXPECT_EQ(changes(cutOff, scene.files()), "");
        ASSERT_OK(scene.save("y", EventList(5), 2000));  // another recording goes on
        std::filesystem::remove(scene.dir.file("config/y.EDB"));
        ASSERT_OK(removeRecordWithId(scene.index, "2000"));

        scene.repair();
        EXPECT_EQ(changes(before, scene.files()), "");
    }
    // A backup no intent accounts for (left by a program without intents) is kept the same way.
    Scene scene(true);
    writeBytes(scene.target + kBackupSuffix, "the only copy");
    const Snapshot before = scene.files();
    EXPECT_EQ(scene.save("x", EventList(5), 2000).code(), StatusCode::unfinished);
    EXPECT_EQ(changes(before, scene.files()), "");
}

TEST(SaveRepair, AFailedCommitTakesTheSaveBackAndLeavesNoIntent) {
    for (const bool held : {true, false}) {
        for (const bool earlier : {false, true}) {
            // Held: the index cannot be opened. Not held: another process added a row with a later
            // id, so the id chosen at the start, which the intent names, is no longer the next one.
            SCOPED_TRACE(std::string(held ? "index held by another program" : "a later row added meanwhile") +
                         (earlier ? ", replacing" : ", new name"));
            Scene scene(earlier);
            Snapshot expected = scene.files();
            FileLock lock;
            const auto outcome = scene.save("x", Scene::kEvents, 1000, [&](SaveStep step) {
                if (step != SaveStep::newInPlace) return true;
                if (held) {
                    EXPECT_OK(lockFile(scene.index, lock));
                } else {
                    EXPECT_OK(addIndexRow(scene.index, {5000, "z", "1秒", "t"}));
                    expected["luzhi.edb"] = readBytes(scene.index);
                }
                return true;
            });
            lock.release();
            EXPECT_EQ(outcome, Status(held ? StatusCode::locked : StatusCode::exists, scene.index));
            EXPECT_EQ(changes(expected, scene.files()), "");
        }
    }
}

// Bytes of an intent file made from the intent a save cut off after writing it left, changed.
std::string changedIntent(const std::string& valid, const std::function<void(RecordDatabase&)>& change,
                          const std::string& scratch) {
    writeBytes(scratch, valid);
    RecordDatabase db;
    EXPECT_OK(db.open(scratch));
    change(db);
    EXPECT_OK(db.close());
    return readBytes(scratch);
}

TEST(SaveRepair, ADamagedIntentKeepsEveryRecordingFile) {
    // What a valid intent of the save looks like, to be damaged.
    Scene model(true);
    ASSERT_EQ(model.saveStoppedAfter(SaveStep::intentWritten).code(), StatusCode::stopped);
    const std::string valid = readBytes(model.target + kIntentSuffix);
    const std::string scratch = model.dir.file("scratch.intent");
    std::string flipped = valid;
    flipped[flipped.size() - 2] ^= 0x01;
    std::string recording;
    {
        const std::string path = model.dir.file("recording.EDB");
        EXPECT_OK(saveRecording(path, EventList(1)));
        recording = readBytes(path);
    }
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"empty", ""},
        {"text", "not an intent"},
        {"cut short", valid.substr(0, valid.size() - 7)},
        {"a byte changed", flipped},
        {"a recording's fields", recording},
        {"the index", readBytes(model.index)},
        {"no record", changedIntent(valid, [](RecordDatabase& db) { db.deleteRecord(), db.purgeDeleted(); }, scratch)},
        {"two records", changedIntent(valid, [](RecordDatabase& db) { db.addBlankRecord(); }, scratch)},
        {"its record marked deleted", changedIntent(valid, [](RecordDatabase& db) { db.deleteRecord(); }, scratch)},
        {"a flag of 7", changedIntent(valid, [](RecordDatabase& db) { db.writeInteger("替换", 7); }, scratch)},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        {
            // Cut off between setting the earlier file aside and putting the new one in place: no
            // row can have been committed, so the earlier file goes back.
            Scene scene(true);
            const Snapshot before = scene.files();
            ASSERT_EQ(scene.saveStoppedAfter(SaveStep::earlierSetAside).code(), StatusCode::stopped);
            writeBytes(scene.target + kIntentSuffix, d.bytes);
            const SaveRepairReport report = scene.repair();
            EXPECT_EQ(report.restored, 1);
            EXPECT_EQ(changes(before, scene.files()), "");
        }
        {
            // Both files in place: nothing tells which one the row describes, so both are kept.
            Scene scene(true);
            Snapshot expected = scene.files();
            ASSERT_EQ(scene.saveStoppedAfter(SaveStep::newInPlace).code(), StatusCode::stopped);
            writeBytes(scene.target + kIntentSuffix, d.bytes);
            expected[kKeptAside] = expected["config/x.EDB"];
            expected["config/x.EDB"] = readBytes(scene.target);
            const SaveRepairReport report = scene.repair();
            EXPECT_EQ(report.keptAside, 1);
            EXPECT_EQ(changes(expected, scene.files()), "");
        }
        {
            // A new name cut off before its file was in place.
            Scene scene(false);
            const Snapshot before = scene.files();
            ASSERT_EQ(scene.saveStoppedAfter(SaveStep::intentWritten).code(), StatusCode::stopped);
            writeBytes(scene.target + kIntentSuffix, d.bytes);
            scene.repair();
            EXPECT_EQ(changes(before, scene.files()), "");
        }
    }
}

TEST(SaveRepair, WhatCannotBeReadNowIsLeftAsFound) {
    const struct {
        const char* what;
        std::function<void(Scene&)> make;
    } cases[] = {
        {"an intent of a newer program",
         [](Scene& s) {
             std::string newer = readBytes(s.target + kIntentSuffix);
             newer[8] = 2;  // version
             const std::uint32_t crc = crc32c(0, std::string_view(newer).substr(0, 12));
             for (int i = 0; i < 4; ++i) newer[12 + i] = static_cast<char>(crc >> (8 * i));
             writeBytes(s.target + kIntentSuffix, newer);
         }},
        {"a damaged index", [](Scene& s) { writeBytes(s.index, "not an index"); }},
        {"a record file with other fields as the index",
         [](Scene& s) { ASSERT_OK(saveRecording(s.index, EventList(1))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene(true);
        ASSERT_EQ(scene.saveStoppedAfter(SaveStep::newInPlace).code(), StatusCode::stopped);
        c.make(scene);
        const Snapshot found = scene.files();
        EXPECT_EQ(scene.repair().leftAsFound, 1);
        EXPECT_EQ(changes(found, scene.files()), "");
    }
    // An index another program holds open.
    Scene scene(true);
    ASSERT_EQ(scene.saveStoppedAfter(SaveStep::newInPlace).code(), StatusCode::stopped);
    const Snapshot found = scene.files();
    RecordDatabase holder;
    ASSERT_OK(holder.open(scene.index));
    EXPECT_EQ(scene.repair().leftAsFound, 1);
    holder.abandon();
    EXPECT_EQ(changes(found, scene.files()), "");
}

TEST(SaveRepair, AMissingIndexHasNoCommittedRow) {
    for (const bool earlier : {false, true}) {
        Scene scene(earlier);
        const Snapshot before = scene.files();
        ASSERT_EQ(scene.saveStoppedAfter(SaveStep::rowCommitted).code(), StatusCode::stopped);
        std::filesystem::remove(scene.index);
        EXPECT_EQ(scene.repair().undone, 1);
        Snapshot expected = before;
        expected.erase("luzhi.edb");
        EXPECT_EQ(changes(expected, scene.files()), "") << earlier;
    }
}

TEST(SaveRepair, LeftoversWithoutAnIntent) {
    // What a program without intents, or a write cut off half way, leaves; and files that look
    // alike but are not a save's.
    Scene scene(false);
    const std::map<std::string, std::string> found{
        {"luzhi.edb.tmp", "half an index"},
        {"luzhi.edb.damaged-20240101000000", "kept"},
        {"config/a.EDB.saving", "staging file"},
        {"config/a.EDB.saving.tmp", "half a staging file"},
        {"config/b.EDB.replaced", "sole copy of b"},
        {"config/c.EDB", "new c"},
        {"config/c.EDB.replaced", "earlier c"},
        {"config/x.EDB.earlier-20240305090703", "kept earlier"},
        {"config/d.EDB.tmp", "half of d"},
        {"config/e.EDB.intent.tmp", "half an intent"},
        {"config/notes.tmp", "not ours"},
        {"config/f.saving", "not a recording's"},
        {"config/g.replaced", "not a recording's"},
        {"config/.EDB.saving", "no recording name"},
        {"config/readme.txt", "not ours"},
    };
    for (const auto& [name, bytes] : found) writeBytes(scene.dir.file(name), bytes);
    std::filesystem::create_directory(scene.dir.file("config/h.EDB.saving"));  // a folder is no save's
    Snapshot expected = scene.files();
    for (const char* gone : {"luzhi.edb.tmp", "config/a.EDB.saving", "config/a.EDB.saving.tmp", "config/b.EDB.replaced",
                             "config/c.EDB.replaced", "config/d.EDB.tmp", "config/e.EDB.intent.tmp"})
        expected.erase(gone);
    expected["config/b.EDB"] = "sole copy of b";
    expected["config/c.EDB.earlier-20240305090703"] = "earlier c";

    const SaveRepairReport report = scene.repair();
    EXPECT_EQ(changes(expected, scene.files()), "");
    EXPECT_EQ(report.restored, 1);
    EXPECT_EQ(report.keptAside, 1);
    EXPECT_EQ(report.finished + report.undone + report.leftAsFound + report.incomplete, 0);

    // A second set-aside of the same moment takes the next free name.
    writeBytes(scene.dir.file("config/c.EDB.replaced"), "earlier c, again");
    scene.repair();
    EXPECT_EQ(readBytes(scene.dir.file("config/c.EDB.earlier-20240305090703-2")), "earlier c, again");
}

TEST(SaveRepair, AConfigFolderThatCannotBeListedIsLeftAlone) {
    TempDir dir;
    writeBytes(dir.file("luzhi.edb.tmp"), "half an index");
    const SaveRepairReport report = repairInterruptedSaves(dir.file("config"), dir.file("luzhi.edb"), kNow);
    EXPECT_EQ(report.finished + report.undone + report.restored + report.keptAside + report.leftAsFound, 0);
    EXPECT_FALSE(testing::exists(dir.file("luzhi.edb.tmp")));
}

TEST(SaveIntentFile, ReadsBackWhatWasWritten) {
    TempDir dir;
    const std::string path = dir.file("x.EDB.intent");
    const struct {
        SaveIntent written;
        SaveIntent read;  // texts cut to the index widths, as the index stores them
    } cases[] = {
        {{{1000, "录制", "12秒", "2024-03-05 21:07:03"}, true}, {{1000, "录制", "12秒", "2024-03-05 21:07:03"}, true}},
        {{{-5, "", "", ""}, false}, {{-5, "", "", ""}, false}},
        {{{INT64_MAX, std::string(60, 'n'), std::string(25, 'd'), std::string(35, 't')}, false},
         {{INT64_MAX, std::string(50, 'n'), std::string(20, 'd'), std::string(30, 't')}, false}},
    };
    SaveIntent read;
    EXPECT_EQ(readSaveIntent(path, read).code(), StatusCode::notFound);
    for (const auto& c : cases) {
        std::string bytes;
        ASSERT_OK(encodeSaveIntent(c.written, bytes));
        ASSERT_OK(writeSaveIntent(path, bytes));
        EXPECT_OK(readSaveIntent(path, read));
        EXPECT_EQ(read, c.read) << c.written.row.fileName;
    }
    std::string bytes;
    // GBK cannot hold it, nor the index.
    EXPECT_EQ(encodeSaveIntent({{1, "x", "1秒", "😀"}, false}, bytes).code(), StatusCode::invalid);
}

}  // namespace
}  // namespace vorsk
