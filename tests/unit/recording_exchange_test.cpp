/*
 * Tests moving recordings between a run directory and files outside it. The run directory holds an
 * index and one record file per recording; the outside files are in the text format or are record
 * files. Every call gets an ExchangeHost whose callbacks the fixture stubs: the replace
 * confirmation counts questions and returns a set answer, messages are collected, and the clock,
 * timestamp and file comparison are fixed. Import names the recording after the source file's
 * stem, stores its events and adds or replaces its index row. Interactive import asks before
 * replacing, the unattended forms never ask, and each refusal must send exactly one message and
 * leave every file as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/run_paths.h"
#include "exchange/recording_exchange.h"
#include "exchange/recording_text.h"
#include "exchange/unattended_exchange.h"
#include "recordings/recording_files.h"
#include "shared/status_assertions.h"
#include "shared/stored_recordings.h"
#include "support/temp_dir.h"

namespace vorsk {
namespace {

using testing::exists;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// The waits add up to 0 + 1500 + 800 + 1200 = 3500 ms, which an imported recording's index row
// shows as "3秒".
const EventList kEvents{
    {1, 1, 512, 100, 200, 0, 0, 0, 0},
    {2, 1, 513, 100, 200, 0, 0, 1500, 0},
    {3, 1, 522, 100, 200, -120, 0, 800, -7864320},
    {4, 2, 256, 0, 0, 0, 65, 1200, 0},
};

// The run directory's paths join with '\', which on POSIX is part of one file name: the run
// directory "<temp>/r" keeps every file the service writes inside the temporary directory.
class RecordingExchangeFiles : public ::testing::Test {
protected:
    // Each test starts with an empty index inside the run directory.
    RecordingExchangeFiles() {
        EXPECT_OK(createEmptyIndex(indexPath(run)));
        // Counts each question and replies with the current answer, which a test may change
        // between imports.
        host.confirmReplace = [this] {
            ++questions;
            return answer;
        };
        host.tell = [this](const std::string& message) { told.push_back(message); };
        // A fixed clock and timestamp make the rows written by import predictable.
        host.nowSeconds = [] { return std::int64_t{1700000000}; };
        host.timestampNow = [] { return std::string("2024-03-05 21:07:03"); };
        // Paths are compared as plain strings, without resolving them.
        host.sameFile = [](std::string_view a, std::string_view b) { return a == b; };
    }
    // Saves directly rather than through import. The row's time of 1 and duration of "9秒" are
    // values import never writes in these tests, so a replaced row can be seen.
    std::string save(const std::string& name, const EventList& events) {
        const std::string path = recordingPath(run, name);
        EXPECT_OK(saveRecording(path, events));
        EXPECT_OK(addIndexRow(indexPath(run), {1, name, "9秒", "2020-01-01 00:00:00"}));
        return path;
    }
    // Every file of the temporary directory with its bytes.
    std::vector<std::pair<std::string, std::string>> snapshot() const {
        std::vector<std::pair<std::string, std::string>> files;
        // Only top-level entries are read; the run's files sit there too, and a folder counts as
        // "<folder>" without its contents.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            files.emplace_back(entry.path().string(), entry.is_directory() ? "<folder>" : readBytes(entry.path().string()));
        // Sorting lets two snapshots compare equal whatever order the directory listing gives.
        std::sort(files.begin(), files.end());
        return files;
    }

    TempDir dir;
    std::string run = dir.file("r");
    ExchangeHost host;
    bool answer = false;
    int questions = 0;
    std::vector<std::string> told;
};

TEST_F(RecordingExchangeFiles, ExportWritesTheTextThatImportsBackUnderTheFileName) {
    save("原来", kEvents);
    const std::string text = dir.file("改过.csv");
    // The target path only says where the text goes; the recording stays as "原来" in the run.
    ASSERT_OK(exportRecording(run, "原来", text, host));
    EXPECT_EQ(readBytes(text), writeRecordingText(kEvents));  // mouseData included, as the editor reads it

    // Importing the text back creates a second recording, "改过", named after the file, so the index
    // gets a second row.
    EXPECT_OK(importRecordingFile(run, text, host));
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(testing::storedEvents(recordingPath(run, "改过")), kEvents);
    const std::vector<IndexRow> rows = testing::storedRows(indexPath(run));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], (IndexRow{1700000000, "改过", "3秒", "2024-03-05 21:07:03"}));  // 3500 ms
}

TEST_F(RecordingExchangeFiles, ImportsARecordingFileFromAnotherPc) {
    const std::string foreignPc = dir.file("别处.EDB");
    ASSERT_OK(saveRecording(foreignPc, kEvents));
    // A record file from outside is taken as it is and named after its stem; no row existed
    // before, so there is exactly one.
    EXPECT_OK(importRecordingFile(run, foreignPc, host));
    EXPECT_EQ(testing::storedEvents(recordingPath(run, "别处")), kEvents);
    ASSERT_EQ(testing::storedRows(indexPath(run)).size(), 1u);
    EXPECT_EQ(testing::storedRows(indexPath(run))[0].duration, "3秒");
}

TEST_F(RecordingExchangeFiles, AnEmptyRecordingImportsAsAnEmptyRecording) {
    const std::string text = dir.file("空.csv");
    // The text for no events still imports as a recording, with a duration of zero.
    writeBytes(text, writeRecordingText({}));
    EXPECT_OK(importRecordingFile(run, text, host));
    EXPECT_EQ(testing::storedRows(indexPath(run)).at(0).duration, "0秒");
    EXPECT_TRUE(testing::storedEvents(recordingPath(run, "空")).empty());
}

TEST_F(RecordingExchangeFiles, RefusalsTellWhyAndChangeNothing) {
    save("已有", kEvents);
    std::string damagedDatabase;
    {
        const std::string path = dir.file("x.EDB");
        ASSERT_OK(saveRecording(path, kEvents));
        damagedDatabase = readBytes(path);
        damagedDatabase.back() ^= 0x55;  // the record area's checksum no longer holds
        std::filesystem::remove(path);
    }
    std::string wrongColumns = writeRecordingText(kEvents);
    // Replaces the first event's comma with a semicolon, merging two columns so that line has 10.
    wrongColumns.replace(wrongColumns.find("1,512"), 5, "1;512");
    const struct {
        const char* file;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"短.csv", writeRecordingText(kEvents) + "鼠标,移动,1,2\r\n", "导入失败：短.csv，第 7 行：只有 4 列，应为 11 列"},
        {"列.csv", wrongColumns, "导入失败：列.csv，第 3 行：只有 10 列，应为 11 列"},
        {"新版.csv", "Vorsk 录制文件,2\r\n", "导入失败：新版.csv，第 1 行：版本 2 不受支持（本程序读版本 1）"},
        {"坏.EDB", damagedDatabase, "导入失败：坏.EDB：录制文件已损坏"},
        {"图片.png", "\x89PNG\r\n\x1A\n", "导入失败：图片.png：不是 Vorsk 录制文件"},
        {"什么都没有.csv", "", "导入失败：什么都没有.csv：不是 Vorsk 录制文件"},
        {"a|b.csv", writeRecordingText(kEvents), "导入失败：a|b.csv：文件名含有录制名称不能用的字符"},
        {"CON.csv", writeRecordingText(kEvents), "导入失败：CON.csv：文件名是系统保留的设备名，不能用作录制名称"},
    };
    // The snapshot is taken after the source is written, so it includes the source; import must
    // neither remove nor change any file. Each source is removed before the next case.
    for (const auto& c : cases) {
        const std::string path = dir.file(c.file);
        writeBytes(path, c.bytes);
        const auto before = snapshot();
        told.clear();
        EXPECT_FALSE(importRecordingFile(run, path, host).ok()) << c.file;
        EXPECT_EQ(told, std::vector<std::string>{c.message}) << c.file;
        EXPECT_EQ(snapshot(), before) << c.file;
        std::filesystem::remove(path);
    }
    // The index is a record file too, but not a recording.
    const std::string index = dir.file("luzhi.edb");
    ASSERT_OK(createEmptyIndex(index));
    told.clear();
    // Its fields differ from a recording's, which gives foreignFields rather than damaged.
    EXPECT_EQ(importRecordingFile(run, index, host).code(), StatusCode::foreignFields);
    EXPECT_EQ(told, std::vector<std::string>{"导入失败：luzhi.edb：不是录制文件（字段不符）"});
    told.clear();
    EXPECT_EQ(importRecordingFile(run, dir.file("不存在.csv"), host).code(), StatusCode::notFound);
    EXPECT_EQ(told, std::vector<std::string>{"导入失败：不存在.csv：找不到文件"});
    // None of these refusals reached the replace question.
    EXPECT_EQ(questions, 0);
}

TEST_F(RecordingExchangeFiles, AnExistingNameAsksAndNoKeepsEverything) {
    // A one-event recording under the same name, so a replacement can be seen.
    const EventList earlier{{1, 2, 256, 0, 0, 0, 66, 10, 0}};
    save("同名", earlier);
    const std::string text = dir.file("同名.csv");
    writeBytes(text, writeRecordingText(kEvents));
    const auto before = snapshot();

    answer = false;
    // Declining returns declined and sends no message, as the empty told at the end confirms.
    EXPECT_EQ(importRecordingFile(run, text, host).code(), StatusCode::declined);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(snapshot(), before);

    answer = true;
    EXPECT_OK(importRecordingFile(run, text, host));
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(testing::storedEvents(recordingPath(run, "同名")), kEvents);
    const std::vector<IndexRow> rows = testing::storedRows(indexPath(run));
    ASSERT_EQ(rows.size(), 1u);  // the row is replaced, not doubled
    EXPECT_EQ(rows[0].duration, "3秒");
    EXPECT_TRUE(told.empty());
}

TEST_F(RecordingExchangeFiles, AFailedSaveTellsAndChangesNothing) {
    const std::string text = dir.file("好.csv");
    writeBytes(text, writeRecordingText(kEvents));
    std::filesystem::remove(indexPath(run));
    std::filesystem::create_directory(indexPath(run));  // an index that cannot be opened
    const auto before = snapshot();
    // The returned status names the index, while the user's message speaks of the save. No
    // recording file is left behind either.
    EXPECT_EQ(importRecordingFile(run, text, host), Status(StatusCode::unreadable, indexPath(run)));  // the index failed
    EXPECT_EQ(told, std::vector<std::string>{"导入失败：好.csv：保存文件失败"});
    EXPECT_FALSE(exists(recordingPath(run, "好")));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(RecordingExchangeFiles, ExportFailuresTellAndLeaveTheTargetAsItWas) {
    save("有", kEvents);
    const std::string existing = dir.file("旧.csv");
    writeBytes(existing, "old");
    // The messages give only the target's file name, and the existing target keeps its "old" bytes
    // in every case.
    const struct {
        const char* name;
        std::string target;
        const char* message;
    } cases[] = {
        {"没有这个", existing, "导出失败：旧.csv"},            // no recording file
        {"..\\有", existing, "导出失败：旧.csv"},              // not a file directly in config
        {"有", dir.file("无此目录/x.csv"), "导出失败：x.csv"},  // the folder does not exist
    };
    for (const auto& c : cases) {
        told.clear();
        EXPECT_FALSE(exportRecording(run, c.name, c.target, host).ok()) << c.name;
        EXPECT_EQ(told, std::vector<std::string>{c.message}) << c.name;
    }
    EXPECT_EQ(readBytes(existing), "old");
}

// Without anyone to ask: an unlisted name is its own outcome, an existing name is replaced only
// when asked for, and one refused file does not stop the others.
TEST_F(RecordingExchangeFiles, UnattendedExportAndImportNeverAsk) {
    save("原来", kEvents);
    const std::string text = dir.file("原来.csv");
    // A name missing from the index is notListed, not a general failure, and no target file is
    // made.
    EXPECT_EQ(exportUnattended(run, "没有这个", text, host).code(), StatusCode::notListed);
    EXPECT_FALSE(exists(text));
    EXPECT_OK(exportUnattended(run, "原来", text, host));
    // Only the failed export sent a message.
    ASSERT_EQ(told, std::vector<std::string>{"没有名为“没有这个”的录制"});
    told.clear();

    const std::string damaged = dir.file("坏的.csv");
    writeBytes(damaged, "not a recording\r\n");
    const std::vector<std::string> files{text, damaged};
    const auto before = snapshot();
    // With replace off, the clash is reported with a hint instead of a question, and the damaged
    // file is still tried. The code returned is that of the first refusal.
    EXPECT_EQ(importUnattended(run, files, false, host).code(), StatusCode::declined);  // the first file refused
    EXPECT_EQ(snapshot(), before);  // the existing name kept, the damaged file refused
    EXPECT_EQ(questions, 0);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], "导入失败：原来.csv：已存在同名录制（加 /replace 可替换）");
    // Only the prefix is checked, leaving the exact reason to the text reader.
    EXPECT_EQ(told[1].rfind("导入失败：坏的.csv：", 0), 0u) << told[1];

    EventList edited = kEvents;
    edited[1].waitMs = 2500;
    // Changed waits let the stored events show that the second pass replaced the recording.
    writeBytes(text, writeRecordingText(edited));
    const std::string other = dir.file("另一个.EDB");
    ASSERT_OK(saveRecording(other, kEvents));
    const std::vector<std::string> good{text, other};
    // With replace on, the existing name is replaced without asking, and the record file is added
    // as a new recording.
    EXPECT_OK(importUnattended(run, good, true, host));
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(testing::storedEvents(recordingPath(run, "原来")), edited);
    EXPECT_EQ(testing::storedEvents(recordingPath(run, "另一个")), kEvents);
    EXPECT_EQ(testing::storedRows(indexPath(run)).size(), 2u);  // the replaced row goes, one per name
}

}  // namespace
}  // namespace vorsk
