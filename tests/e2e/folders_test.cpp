// Vorsk in the folders users keep it in: one whose path holds Chinese characters and a space, a
// read-only one, and the temporary folder Explorer opens a zip into.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_ids.h"
#include "harness.h"
#include "recorder/name_dialog_ids.h"
#include "recordings/recording_files.h"
#include "shared/status_assertions.h"
#include "shared/stored_recordings.h"
#include "shell/control_ids.h"
#include "user_steps.h"

namespace {

using namespace e2e;
using namespace vorsk;

constexpr char kRecordIdle[] = "开始录制（F8键）";
constexpr char kRecording[] = "停止录制（F8键）";
constexpr char kPlayIdle[] = "开始回放（F4键）";
constexpr char kPlaying[] = "停止回放（F4键）";
constexpr char kNameDialog[] = "请输入：";
constexpr int kCancelButton = 2;  // IDCANCEL: the name dialog's "取消"
constexpr char kNotice[] = "友情提醒";
constexpr char kUnpackNotice[] = "请先将压缩包解压到一个文件夹，再运行本程序，否则录制的文件可能丢失";

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every entry below `dir` with its bytes ("<dir>" for a directory).
std::map<std::string, std::string> contentsOf(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        out[std::filesystem::relative(e.path(), dir).string()] = e.is_directory() ? "<dir>" : bytesOf(e.path());
    return out;
}

std::vector<std::string> names(const std::map<std::string, std::string>& contents) {
    std::vector<std::string> out;
    for (const auto& [name, bytes] : contents) out.push_back(name);
    return out;
}

// The main window in record/replay mode, and what a user does there.
class FolderScenario : public ::testing::Test {
protected:
    explicit FolderScenario(const std::string& runDirectory = "run") : s(runDirectory) {}

    std::string caption(int id) {
        const auto c = s.control(id);
        return c ? c->text : std::string();
    }
    void enterRecordReplayMode() {
        s.clickControl(kIdModeRecordReplay);
        ASSERT_TRUE(waitUntil([&] { return caption(kIdRecordToggle) == kRecordIdle; }));
    }
    std::vector<ListRow> listed() { return s.listRows(kIdRecordingList).value_or(std::vector<ListRow>{}); }
    std::string nameInDialog() {
        const auto c = s.control(kNameDialogEditId, kNameDialog);
        return c ? c->text : std::string("<none>");
    }
    // F8, `act` while recording, F8: the name dialog is open, with the keyboard focus.
    void record(const std::function<void()>& act) {
        s.key("F8");
        ASSERT_TRUE(waitUntil([&] { return caption(kIdRecordToggle) == kRecording; }));
        act();
        s.key("F8");
        ASSERT_TRUE(waitUntil([&] { return !s.inspect(kNameDialog).empty(); }));
        ASSERT_TRUE(s.activate(kNameDialog));
    }
    std::string index() const { return s.runDir() + "/luzhi.edb"; }
    std::string recording(const std::string& name) const { return s.runDir() + "/config/" + name + ".EDB"; }

    Session s;
};

class ChineseFolder : public FolderScenario {
protected:
    ChineseFolder() : FolderScenario("我的 工具/连点器") {}
};

TEST_F(ChineseFolder, RecordSaveListReplayAndEditUnderAChineseName) {
    const std::string name = "测试 录制一";
    ASSERT_TRUE(s.startVorsk());
    Probe probe(s);
    ASSERT_TRUE(probe.ready());
    ASSERT_NO_FATAL_FAILURE(enterRecordReplayMode());
    // The mode button took a click, so no notice holds the window: an ordinary folder has none.
    EXPECT_TRUE(s.inspect(kNotice).empty());

    // A click on the probe's window, recorded and saved under a Chinese name with a space.
    ASSERT_NO_FATAL_FAILURE(record([&] {
        s.run({"xdotool", "mousemove", std::to_string(Probe::kCenterX), std::to_string(Probe::kCenterY)});
        s.run({"xdotool", "click", "1"});
    }));
    ASSERT_TRUE(s.typeInto(kNameDialogEditId, name, kNameDialog));
    ASSERT_TRUE(waitUntil([&] { return nameInDialog() == name; })) << nameInDialog();
    s.key("Return");
    std::vector<ListRow> rows;
    ASSERT_TRUE(waitUntil([&] { return (rows = listed()).size() == 1; }));
    ASSERT_EQ(rows[0].cells.size(), 5u);
    EXPECT_EQ(rows[0].cells[2], name);
    const auto indexRows = vorsk::testing::storedRows(index());
    ASSERT_EQ(indexRows.size(), 1u);
    EXPECT_EQ(indexRows[0].fileName, name);
    const EventList saved = vorsk::testing::storedEvents(recording(name));
    const auto isPress = [](const RecordedEvent& e) { return e.eventType == 513; };
    const auto press = std::find_if(saved.begin(), saved.end(), isPress);
    ASSERT_NE(press, saved.end()) << "the click was not recorded";
    EXPECT_EQ(press->x, Probe::kCenterX);
    EXPECT_EQ(press->y, Probe::kCenterY);

    // Replayed: the probe sees the click injected at the same point.
    s.click(rows[0].centerX(), rows[0].centerY());
    ASSERT_TRUE(waitUntil([&] {
        const auto r = listed();
        return r.size() == 1 && r[0].selected;
    }));
    s.key("F4");
    ASSERT_TRUE(waitUntil([&] {
        const std::string c = caption(kIdPlaybackToggle);
        return c == kPlaying || c == kPlayIdle;
    }));
    ASSERT_TRUE(waitUntil([&] { return caption(kIdPlaybackToggle) == kPlayIdle; }));
    ASSERT_TRUE(probe.settle());
    Lines buttons;
    for (const auto& e : probe.injected())
        if (e.find("BUTTON") != std::string::npos) buttons.push_back(e);
    const std::string at = std::to_string(Probe::kCenterX) + " " + std::to_string(Probe::kCenterY);
    EXPECT_EQ(buttons, (Lines{"LBUTTONDOWN " + at, "LBUTTONUP " + at}));

    // Edited: the first event's wait becomes 0.75 s.
    const std::string editor = "编辑录制文件_" + name;
    ASSERT_TRUE(pickMenuItem(s, rows[0].centerX(), rows[0].centerY(), 0, 5));  // "编辑录制文件"
    std::vector<ListRow> events;
    ASSERT_TRUE(waitUntil([&] {
        events = s.listRows(kIdEditorList, editor).value_or(std::vector<ListRow>{});
        return events.size() == saved.size();
    })) << "no editor showing the recording";
    s.click(events[0].left + 40, events[0].centerY());
    ASSERT_TRUE(waitUntil([&] {
        const auto r = s.listRows(kIdEditorList, editor);
        return r && !r->empty() && r->front().selected;
    }));
    s.clickControl(kIdEditorWait, editor);
    s.key("End");
    for (int i = 0; i < 12; ++i) s.key("BackSpace");
    s.typeText("0.75");
    ASSERT_TRUE(waitUntil([&] { return s.controlText(kIdEditorWait, editor) == "0.75"; }));
    ASSERT_TRUE(saveInEditor(s, editor, "修改成功"));
    s.closeWindow(editor);
    ASSERT_TRUE(waitUntil([&] { return s.inspect(editor).empty(); }));
    EventList expected = saved;
    expected[0].waitMs = 750;
    EXPECT_EQ(vorsk::testing::storedEvents(recording(name)), expected);

    s.closeWindow();
    EXPECT_EQ(s.waitForVorskExit(), std::optional<int>(0));
    // On disk: the recording under its name, its index row, the options (the mode was changed),
    // nothing half-written.
    EXPECT_EQ(names(contentsOf(s.runDir())), (std::vector<std::string>{"Vorsk.exe", "Vorsk.ini", "config",
                                                                       "config/" + name + ".EDB", "luzhi.edb", "probe.log"}));
    EXPECT_EQ(vorsk::testing::storedRows(index()), indexRows);
}

// A read-only folder holding Vorsk.exe, an index and the recording it lists.
class ReadOnlyFolder : public FolderScenario {
protected:
    ReadOnlyFolder() : FolderScenario("只读 盘/连点器") {}
    void SetUp() override {
        const std::string why = s.mountRunDirectory();
        if (!why.empty()) GTEST_SKIP() << why;
        std::filesystem::create_directory(s.runDir() + "/config");
        ASSERT_OK(saveRecording(recording(kEarlier), EventList{{0, 2, 256, 0, 0, 0, 65, 5, 0}}));
        ASSERT_OK(createEmptyIndex(index()));
        ASSERT_OK(addIndexRow(index(), kEarlierRow));
        ASSERT_EQ(s.makeRunDirectoryReadOnly(), "");
        before_ = contentsOf(s.runDir());
    }

    static constexpr char kEarlier[] = "已有的录制";
    const IndexRow kEarlierRow{1700000000, kEarlier, "1秒", "2023-11-14 22:13:20"};
    std::map<std::string, std::string> before_;
};

TEST_F(ReadOnlyFolder, StartsListsTheIndexAndASaveFailsBackToTheDialogChangingNothing) {
    ASSERT_TRUE(s.startVorsk());
    ASSERT_NO_FATAL_FAILURE(enterRecordReplayMode());
    // The mode is an option: a second later its file cannot be written, which is said once.
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& c : s.inspect(kNotice))
            if (c.text.rfind("无法保存设置：", 0) == 0) return true;
        return false;
    }));
    ASSERT_TRUE(waitUntil([&] { return s.inspect(kNotice).empty(); }));
    std::vector<ListRow> rows;
    ASSERT_TRUE(waitUntil([&] { return (rows = listed()).size() == 1; }));
    EXPECT_EQ(rows[0].cells[2], kEarlier);
    EXPECT_EQ(rows[0].cells[3], "1秒");

    ASSERT_NO_FATAL_FAILURE(record([&] { s.key("a"); }));
    s.typeText("read only");
    s.key("Return");
    ASSERT_TRUE(waitUntil([&] { return boxShows(s, kNotice, "保存文件失败"); }));
    // The notice closes itself; then the dialog is back with the typed name, and 取消 ends it.
    ASSERT_TRUE(waitUntil([&] { return !s.inspect(kNameDialog).empty() && nameInDialog() == "read only"; }));
    s.clickControl(kCancelButton, kNameDialog);
    ASSERT_TRUE(waitUntil([&] { return s.inspect(kNameDialog).empty(); }));
    EXPECT_EQ(caption(kIdRecordToggle), kRecordIdle);
    rows = listed();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells[2], kEarlier);

    // Deleting through the menu: the index cannot change, so the row and its file stay.
    ASSERT_TRUE(pickMenuItem(s, rows[0].centerX(), rows[0].centerY(), 1, 5));  // "删除录制文件"
    // The menu posts its command; a click handled after it proves it has run.
    s.clickControl(kIdModeAutoClick);
    ASSERT_TRUE(waitUntil([&] {
        const auto c = s.control(kIdRecordingList);
        return c && !c->visible;
    }));
    rows = listed();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells[2], kEarlier);

    EXPECT_TRUE(s.vorskRunning());
    s.closeWindow();
    EXPECT_EQ(s.waitForVorskExit(), std::optional<int>(0));
    EXPECT_TRUE(contentsOf(s.runDir()) == before_) << "the read-only folder changed";
}

// Double-clicked inside a zip: Explorer runs it from "%TEMP%\Temp1_<zip name>".
class InsideAZip : public FolderScenario {};

TEST_F(InsideAZip, TheNoticeShowsOverTheMainWindowAndTheProgramThenWorks) {
    const std::string temp = s.wineTempDirectory();
    ASSERT_FALSE(temp.empty());
    ASSERT_TRUE(s.setRunDirectory(temp + "/Temp1_Vorsk-1.1-x64.zip"));
    ASSERT_TRUE(s.launchVorsk());
    // Looked for at once: the notice closes itself after five seconds.
    ASSERT_TRUE(waitUntil([&] { return boxShows(s, kNotice, kUnpackNotice); }, 30s));
    EXPECT_FALSE(s.inspect().empty()) << "no main window under the notice";
    s.closeWindow(kNotice);
    ASSERT_TRUE(waitUntil([&] { return s.inspect(kNotice).empty(); }));

    ASSERT_NO_FATAL_FAILURE(enterRecordReplayMode());
    ASSERT_NO_FATAL_FAILURE(record([&] { s.key("a"); }));
    s.key("Escape");
    ASSERT_TRUE(waitUntil([&] { return s.inspect(kNameDialog).empty(); }));
    EXPECT_EQ(caption(kIdRecordToggle), kRecordIdle);
    EXPECT_TRUE(s.inspect(kNotice).empty()) << "the notice came again";
    s.closeWindow();
    EXPECT_EQ(s.waitForVorskExit(), std::optional<int>(0));
}

}  // namespace
