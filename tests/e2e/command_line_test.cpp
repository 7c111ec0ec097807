// Vorsk.exe run from a shell with a command line: /play replays a saved recording (the outside
// probe sees it) and exits 0, or hands it to a Vorsk that already runs; a missing recording, bad
// usage and the usage itself end with their exit codes and leave no window; /export and /import
// work on the run directory without a window.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "harness.h"
#include "shared/status_assertions.h"
#include "shared/stored_recordings.h"
#include "user_steps.h"
#include "recordings/recording_files.h"
#include "shell/control_ids.h"

namespace {

using namespace e2e;
using namespace vorsk;

constexpr char kName[] = "计划 回放";
constexpr int kF13 = 124;

RecordedEvent key(int type, int vk, int waitMs) { return RecordedEvent{0, 2, type, 0, 0, 0, vk, waitMs, 0}; }

const Lines kF13PressSeen{"KEYDOWN 124", "KEYUP 124"};

// A recording saved by an earlier run, listed in the index.
void placeRecording(Session& s, const std::string& name) {
    const std::string config = s.runDir() + "/config";
    mkdir(config.c_str(), 0755);
    ASSERT_OK(createEmptyIndex(s.runDir() + "/luzhi.edb"));
    ASSERT_OK(addIndexRow(s.runDir() + "/luzhi.edb", IndexRow{1709600823, name, "1秒", "2024-03-05 09:07:03"}));
    const std::vector<RecordedEvent> events{key(256, kF13, 30), key(257, kF13, 30)};
    ASSERT_OK(saveRecording(config + "/" + name + ".EDB", events));
}

// The exit code of a program started with Session::startProgram.
std::optional<int> exitCodeOf(pid_t pid) {
    int status = 0;
    if (!waitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 30s)) return std::nullopt;
    return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}

TEST(CommandLinePlay, PlayReplaysTheRecordingThroughTheSystemAndExitsZero) {
    Session s;
    placeRecording(s, kName);
    Probe probe(s);
    ASSERT_TRUE(probe.ready());
    ASSERT_TRUE(s.launchVorsk({"/PLAY", kName, "-count", "2"}));
    EXPECT_EQ(s.waitForVorskExit(60s), std::optional<int>(0));
    ASSERT_TRUE(probe.settle());
    EXPECT_EQ(probe.injected(), (Lines{"KEYDOWN 124", "KEYUP 124", "KEYDOWN 124", "KEYUP 124"}));
}

TEST(CommandLinePlay, PlayStoppedByF4ExitsFive) {
    Session s;
    placeRecording(s, kName);
    Probe probe(s);
    ASSERT_TRUE(probe.ready());
    ASSERT_TRUE(s.launchVorsk({"/play", kName, "/endless"}));
    // Its window shows the endless replay under way.
    ASSERT_TRUE(waitUntil([&] {
        const auto c = s.control(kIdPlaybackToggle);
        return c && c->text == "停止回放（F4键）";
    }, 30s));
    s.key("F4");
    EXPECT_EQ(s.waitForVorskExit(30s), std::optional<int>(5));
}

TEST(CommandLinePlay, ARunningVorskPlaysTheRequestAndTheSecondCopyExitsZero) {
    Session s;
    placeRecording(s, kName);
    ASSERT_TRUE(s.startVorsk());
    Probe probe(s);
    ASSERT_TRUE(probe.ready());
    const pid_t second = s.startProgram(s.runDir() + "/Vorsk.exe", {"/play", kName});
    EXPECT_EQ(exitCodeOf(second), std::optional<int>(0));
    ASSERT_TRUE(waitUntil([&] { return probe.injected() == kF13PressSeen; }, 30s)) << probe.injected().size();
    // The first copy played it: it runs on in record/replay mode with the recording selected.
    EXPECT_TRUE(s.vorskRunning());
    const auto rows = s.listRows(kIdRecordingList);
    ASSERT_TRUE(rows && rows->size() == 1);
    EXPECT_TRUE(rows->front().selected);
    EXPECT_TRUE(waitUntil([&] {
        const auto c = s.control(kIdPlaybackToggle);
        return c && c->visible && c->text == "开始回放（F4键）";
    }));
    // Exactly one window: the second copy made none of its own.
    ASSERT_TRUE(probe.settle());
    EXPECT_EQ(probe.injected(), kF13PressSeen);
    s.closeWindow();
    EXPECT_EQ(s.waitForVorskExit(), std::optional<int>(0));
}

TEST(CommandLinePlay, ExitCodesWithoutAWindow) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
    };
    const Case cases[] = {
        {{"/?"}, 0},
        {{"-help"}, 0},
        {{"/play", "没有这个"}, 2},
        {{"/play"}, 1},
        {{"/play", kName, "/count", "0"}, 1},
        {{"/play", kName, "/random", "2", "1"}, 1},
        {{"/nothing"}, 1},
        {{"/export", kName}, 1},
        {{"/import"}, 1},
    };
    Session s;
    placeRecording(s, kName);
    for (const auto& c : cases) {
        ASSERT_TRUE(s.launchVorsk(c.arguments));
        EXPECT_EQ(s.waitForVorskExit(30s), std::optional<int>(c.exitCode)) << c.arguments.front();
        EXPECT_TRUE(s.inspect().empty()) << c.arguments.front();
    }
}

// Export writes the text form beside it; import takes it back only with /replace while the name
// exists, refuses a damaged file, and every run leaves no window.
TEST(CommandLineExchange, ExportAndImportWithoutAWindow) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
    };
    const Case cases[] = {
        {{"/export", kName, "计划 回放.csv"}, 0},
        {{"/export", "没有这个", "b.csv"}, 2},
        // Imported under the file's name, which is listed: refused without /replace, taken with it.
        {{"/import", "计划 回放.csv"}, 4},
        {{"/import", "计划 回放.csv", "/replace"}, 0},
        {{"/import", "坏的.csv"}, 4},
        {{"/import", "不存在.csv"}, 4},
    };
    Session s;
    placeRecording(s, kName);
    {
        std::ofstream damaged(s.runDir() + "/坏的.csv");
        damaged << "not a recording\n";
    }
    for (const auto& c : cases) {
        ASSERT_TRUE(s.launchVorsk(c.arguments));
        EXPECT_EQ(s.waitForVorskExit(30s), std::optional<int>(c.exitCode)) << c.arguments[1];
        EXPECT_TRUE(s.inspect().empty()) << c.arguments[1];
    }
    struct stat exported {};
    EXPECT_EQ(stat((s.runDir() + "/计划 回放.csv").c_str(), &exported), 0);
    EXPECT_GT(exported.st_size, 0);
    EXPECT_EQ(stat((s.runDir() + "/b.csv").c_str(), &exported), -1);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A recording file copied from another PC's run directory is listed under its file name with its
// duration; a damaged copy is refused with exit 4 and changes nothing.
TEST(CommandLineExchange, ImportOfARecordingFileFromAnotherRunDirectoryListsIt) {
    Session s;
    placeRecording(s, kName);
    const std::string other = s.runDir() + "/另一台";
    mkdir(other.c_str(), 0755);
    mkdir((other + "/config").c_str(), 0755);
    const std::vector<RecordedEvent> events{key(256, kF13, 1500), key(257, kF13, 2700)};  // 4.2 s
    ASSERT_OK(saveRecording(other + "/config/远方 录制.EDB", events));
    std::string damaged = fileBytes(other + "/config/远方 录制.EDB");
    damaged[damaged.size() / 2] ^= 0x5A;
    std::ofstream(other + "/config/坏了.EDB", std::ios::binary) << damaged;

    const std::string index = s.runDir() + "/luzhi.edb";
    const std::string indexBefore = fileBytes(index);
    ASSERT_TRUE(s.launchVorsk({"/import", "另一台\\config\\坏了.EDB"}));
    EXPECT_EQ(s.waitForVorskExit(30s), std::optional<int>(4));
    EXPECT_EQ(fileBytes(index), indexBefore);
    struct stat st {};
    EXPECT_EQ(stat((s.runDir() + "/config/坏了.EDB").c_str(), &st), -1);

    ASSERT_TRUE(s.launchVorsk({"/import", "另一台\\config\\远方 录制.EDB"}));
    EXPECT_EQ(s.waitForVorskExit(30s), std::optional<int>(0));
    const std::vector<IndexRow> rows = vorsk::testing::storedRows(index);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].fileName, "远方 录制");
    EXPECT_EQ(rows[1].duration, "4秒");
    const EventList imported = vorsk::testing::storedEvents(s.runDir() + "/config/远方 录制.EDB");
    ASSERT_EQ(imported.size(), 2u);
    EXPECT_EQ(imported[1].waitMs, 2700);
    EXPECT_EQ(imported[1].keyCode, kF13);
}

}  // namespace
