// The start-up repair on real files: a save cut off before or after its row was committed is undone
// or finished, listing the config folder through FindFirstFileExW (Chinese names, and a run
// directory past MAX_PATH in the "\\?\" form), and the half-written files of atomic replaces go.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "common/long_path.h"
#include "common/run_paths.h"
#include "common/wide.h"
#include "common/handles_win.h"
#include "recordings/recording_files.h"
#include "recordings/recording_save.h"
#include "recordings/save_intent.h"
#include "recordings/storage_setup.h"
#include "shared/stored_recordings.h"
#include "storage/file_store.h"
#include "shared/status_assertions.h"
#include "support/temp_run_dir.h"

namespace vorsk {
namespace {

// Names match only when their bytes are equal. saveNamedRecording gets this as its name
// comparison, so the tests never depend on case folding.
bool sameName(std::string_view a, std::string_view b) { return a == b; }

// Everything in the run directory's config folder (files and folders) by name.
std::set<std::string> configNames(const std::string& runDir) {
    std::set<std::string> names;
    WIN32_FIND_DATAW found{};
    // The pattern "\\*" matches every entry. The path goes through widenFilePath so that the
    // nested run directory of the long case can still be opened.
    const UniqueFindHandle find(FindFirstFileW(widenFilePath(configDirectoryPath(runDir) + "\\*").c_str(), &found));
    // A folder that cannot be listed gives an empty set, which fails the caller's comparison
    // instead of stopping the test.
    if (!find) return names;
    do {
        const std::wstring name = found.cFileName;
        // "." and ".." are dropped so that the set holds only real entries.
        if (name != L"." && name != L"..") names.insert(narrow(name));
    } while (FindNextFileW(find.get(), &found));
    return names;
}

// CREATE_ALWAYS replaces any file already at the path, so a leftover can be written again.
void writeFile(const std::string& path, std::string_view bytes) {
    const HANDLE h = CreateFileW(widenFilePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
    // after this failure.
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
}

// A run directory holding "其他" and an earlier "录制甲", each listed; short, or nested past MAX_PATH.
struct RunDir {
    // In UTF-16, each level adds 35 units: the backslash, "目录", a space, one digit and 30 x. Eight
    // levels give 280 units, which is past MAX_PATH even before the root.
    explicit RunDir(bool longPath) : root(test::makeTempRunDir(L"修复")) {
        dir = root;
        for (int level = 1; longPath && level <= 8; ++level) {
            dir += "\\目录 " + std::to_string(level) + std::string(30, 'x');
            // CreateDirectoryW makes only the last component, so the levels are created one by
            // one, outermost first.
            EXPECT_TRUE(CreateDirectoryW(widenFilePath(dir).c_str(), nullptr)) << dir;
        }
        prepareStorage(dir);
        // The earlier "录制甲" has one event and id 200. The cut-off saves put three events at 1000,
        // so 1 against 3 and 200 against 1000 show which version survived.
        EXPECT_OK(save("其他", EventList(2), 100));
        EXPECT_OK(save("录制甲", EventList(1), 200));
    }
    ~RunDir() { test::removeTree(root); }
    // At each SaveStep the gate is asked whether to go on. Here a lambda answering false stops the
    // save at that step with StatusCode::stopped.
    Status save(const std::string& name, const EventList& events, std::int64_t now, const SaveStepGate& gate = {}) {
        const SaveRequest request{recordingPath(dir, name), indexPath(dir), {0, name, "1秒", "2024-03-05 21:07:03"}, now};
        return saveNamedRecording(request, events, sameName, gate);
    }

    // root is removed as a whole at the end. dir holds the storage and is either root itself or
    // eight levels below it.
    std::string root, dir;
};

TEST(SaveRepairFiles, ACutOffSaveIsUndoneOrFinishedAtTheStart) {
    const struct {
        const char* what;
        SaveStep stop;
        bool committed;
    } cases[] = {
        {"both files in place, row not committed", SaveStep::newInPlace, false},
        {"row committed, earlier file not yet removed", SaveStep::rowCommitted, true},
    };
    for (const bool longPath : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (longPath ? ", long run directory" : ""));
            // The scene is held in an optional so it can be destroyed inside the loop and its
            // removal checked at the end.
            std::optional<RunDir> scene(std::in_place, longPath);
            RunDir& run = *scene;
            const std::string file = recordingPath(run.dir, "录制甲");
            ASSERT_EQ(run.save("录制甲", EventList(3), 1000, [&](SaveStep step) { return step != c.stop; }).code(),
                      StatusCode::stopped);
            // The intent file beside the recording is what marks the save as cut off for the
            // repair.
            ASSERT_TRUE(pathExists(file + kIntentSuffix));
            // Half-written files of atomic replaces: the index's, and the editor's of a recording.
            writeFile(indexPath(run.dir) + ".tmp", "half an index");
            writeFile(file + ".tmp", "half a recording");

            repairSavesAtStart(run.dir);
            // Only the two recordings remain, so the intent file and both half-written files are
            // gone.
            EXPECT_EQ(configNames(run.dir), (std::set<std::string>{"其他.EDB", "录制甲.EDB"}));
            EXPECT_FALSE(pathExists(indexPath(run.dir) + ".tmp"));
            // If the row was committed, the save is finished with 3 events. Otherwise it is
            // undone, back to the earlier single event.
            EXPECT_EQ(testing::storedEvents(file).size(), c.committed ? 3u : 1u);
            const auto rows = testing::storedRows(indexPath(run.dir));
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(rows[1].fileName, "录制甲");
            EXPECT_EQ(rows[1].id, c.committed ? 1000 : 200);
            // root is copied first, because run refers into scene and is dangling after the reset.
            const std::string root = run.root;
            scene.reset();
            EXPECT_FALSE(pathExists(root)) << "the test's own clean-up";
        }
    }
}

TEST(SaveRepairFiles, ADamagedIntentKeepsBothRecordings) {
    RunDir run(false);
    const std::string file = recordingPath(run.dir, "录制甲");
    ASSERT_EQ(run.save("录制甲", EventList(3), 1000, [](SaveStep step) { return step != SaveStep::newInPlace; }).code(),
              StatusCode::stopped);
    // Overwriting the intent with bytes it cannot parse leaves the repair without a record of
    // which file is which.
    writeFile(file + kIntentSuffix, "torn");
    repairSavesAtStart(run.dir);
    const std::set<std::string> names = configNames(run.dir);
    // Three names: "其他", the new "录制甲.EDB", and the earlier recording moved aside.
    ASSERT_EQ(names.size(), 3u);
    std::string keptAside;
    for (const std::string& name : names)
        if (name.starts_with("录制甲.EDB.earlier-")) keptAside = name;
    ASSERT_FALSE(keptAside.empty());
    EXPECT_EQ(testing::storedEvents(file).size(), 3u);
    // The moved-aside file still holds the earlier single event, so neither recording is lost.
    EXPECT_EQ(testing::storedEvents(joinPath(configDirectoryPath(run.dir), keptAside)).size(), 1u);
}

TEST(FileStoreListing, FilesOnlyWithTheirPaths) {
    const std::string dir = test::makeTempRunDir(L"列表", true);
    const std::string config = configDirectoryPath(dir);
    writeFile(joinPath(config, "甲.EDB"), "a");
    writeFile(joinPath(config, "b.txt"), "b");
    ASSERT_TRUE(CreateDirectoryW(widenFilePath(joinPath(config, "子目录")).c_str(), nullptr));
    std::vector<std::string> files;
    // Only files are listed, each with its full path, so "子目录" is left out.
    ASSERT_OK(filesInDirectory(config, files));
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()),
              (std::set<std::string>{joinPath(config, "甲.EDB"), joinPath(config, "b.txt")}));
    const std::string missing = joinPath(config, "missing");
    EXPECT_EQ(filesInDirectory(missing, files), Status(StatusCode::unreadable, missing));
    // files held two paths before this call, so a failed listing clears its output rather than
    // leaving it as it was.
    EXPECT_TRUE(files.empty());
    test::removeRunDir(dir);
}

}  // namespace
}  // namespace vorsk
