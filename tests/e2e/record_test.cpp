// Recording as a user does it: record/replay mode, F8, input over the program's window, F8, a name
// typed into the dialog, Enter.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "harness.h"
#include "recorder/name_dialog_ids.h"
#include "recordings/recording_files.h"
#include "shared/status_assertions.h"
#include "shared/stored_recordings.h"
#include "shell/control_ids.h"

namespace {

using namespace e2e;
using namespace vorsk;

constexpr char kIdle[] = "开始录制（F8键）";
constexpr char kRecording[] = "停止录制（F8键）";
constexpr char kNameDialog[] = "请输入：";

class Record : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.startVorsk());
        s.clickControl(kIdModeRecordReplay);
        ASSERT_TRUE(waitUntil([&] { return caption() == kIdle; }));
        // The mode is an option: its file is written a second later, before any scenario looks at
        // the run directory.
        ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(s.runDir() + "/Vorsk.ini"); }));
    }

    std::string caption() {
        const auto c = s.control(kIdRecordToggle);
        return c ? c->text : std::string();
    }
    bool dialogOpen() { return !s.inspect(kNameDialog).empty(); }
    std::string dialogText(int id) {
        const auto c = s.control(id, kNameDialog);
        return c ? c->text : std::string();
    }
    // F8 in record/replay mode starts a recording; F8 again stops it and opens the name dialog.
    void startRecording() {
        s.key("F8");
        ASSERT_TRUE(waitUntil([&] { return caption() == kRecording; }));
    }
    void stopRecording() {
        s.key("F8");
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(); }));
        EXPECT_EQ(caption(), kIdle);
    }
    std::string index() const { return s.runDir() + "/luzhi.edb"; }
    std::string recording(const std::string& name) const { return s.runDir() + "/config/" + name + ".EDB"; }
    std::vector<std::string> filesInRun() const {
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(s.runDir()))
            files.push_back(std::filesystem::relative(e.path(), s.runDir()).string());
        std::sort(files.begin(), files.end());
        return files;
    }

    Session s;
};

std::string describe(const RecordedEvent& e) {
    return std::to_string(e.eventType) + " " + std::to_string(e.x) + "," + std::to_string(e.y) + " k" +
           std::to_string(e.keyCode) + " s" + std::to_string(e.scrollDistance);
}

TEST_F(Record, ScriptedInputIsSavedUnderTheTypedNameAndListed) {
    const auto label = s.control(kIdLabelBase + 5);  // a plain label: input there changes nothing
    ASSERT_TRUE(label);
    const int x = label->left + 10, y = label->centerY();
    startRecording();
    for (int i = 0; i < 3; ++i) s.run({"xdotool", "mousemove", std::to_string(x + 20 * i), std::to_string(y)});
    s.run({"xdotool", "click", "1"});
    s.run({"xdotool", "click", "4"});  // wheel up
    s.run({"xdotool", "click", "5"});  // wheel down
    s.key("a");
    s.key("b");
    stopRecording();

    EXPECT_TRUE(std::regex_match(dialogText(kNameDialogEditId), std::regex("录制[0-9]{14}")));
    EXPECT_EQ(dialogText(kNameDialogPromptId), "请输入录制文件名，取消则不保存");
    s.key("F8");  // ignored while the dialog is open
    s.key("F4");
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(caption(), kIdle);
    s.typeText("e2e take");
    s.key("Return");
    // The new recording is listed with its duration and time.
    std::vector<ListRow> listed;
    ASSERT_TRUE(waitUntil([&] {
        listed = s.listRows(kIdRecordingList).value_or(std::vector<ListRow>{});
        return !listed.empty();
    }));
    ASSERT_EQ(listed.size(), 1u);
    ASSERT_EQ(listed[0].cells.size(), 5u);
    EXPECT_EQ(listed[0].cells[2], "e2e take");
    EXPECT_TRUE(std::regex_match(listed[0].cells[3], std::regex("[0-9]+秒"))) << listed[0].cells[3];
    EXPECT_TRUE(std::regex_match(listed[0].cells[4], std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}")))
        << listed[0].cells[4];
    const auto rows = vorsk::testing::storedRows(index());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(listed[0].cells[0], std::to_string(rows[0].id));

    EventList events = vorsk::testing::storedEvents(recording("e2e take"));
    ASSERT_FALSE(events.empty());
    std::string all;
    for (const auto& e : events) all += describe(e) + "\n";
    SCOPED_TRACE(all);
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].id, static_cast<std::int64_t>(i + 1));
    // A leading F8 release came after the hooks went in; the stopping F8 press is left out.
    if (events.front().keyCode == 119) {
        EXPECT_EQ(events.front().eventType, 257);
        events.erase(events.begin());
    }
    ASSERT_FALSE(events.empty());
    EXPECT_NE(events.back().keyCode, 119);
    // The moves reach each scripted point in order; every other event comes in the scripted order.
    std::vector<std::string> others;
    std::vector<int> moveXs;
    for (const auto& e : events) {
        if (e.eventType == 512) {
            if (e.y == y) moveXs.push_back(e.x);
            continue;
        }
        others.push_back(describe(e));
    }
    const std::vector<int> scriptedXs{x, x + 20, x + 40};
    EXPECT_TRUE(std::includes(moveXs.begin(), moveXs.end(), scriptedXs.begin(), scriptedXs.end()));
    const std::string at = std::to_string(x + 40) + "," + std::to_string(y);
    EXPECT_EQ(others, (std::vector<std::string>{"513 " + at + " k0 s0", "514 " + at + " k0 s0", "522 " + at + " k0 s120",
                                                "522 " + at + " k0 s-120", "256 0,0 k65 s0", "257 0,0 k65 s0",
                                                "256 0,0 k66 s0", "257 0,0 k66 s0"}));

    // The same name again: the question comes, No (the default) returns to the dialog with the name.
    startRecording();
    stopRecording();
    s.typeText("E2E TAKE");
    s.key("Return");
    ASSERT_TRUE(waitUntil([&] { return !s.inspect("友情提醒").empty(); }));
    s.key("Return");
    ASSERT_TRUE(waitUntil([&] { return dialogOpen() && dialogText(kNameDialogEditId) == "E2E TAKE"; }));
    s.key("Escape");
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(); }));
    EXPECT_EQ(vorsk::testing::storedRows(index()).size(), 1u);
    EXPECT_EQ(s.listRows(kIdRecordingList).value_or(std::vector<ListRow>{}).size(), 1u);

    s.closeWindow();
    EXPECT_EQ(s.waitForVorskExit(), std::optional<int>(0));
}

TEST_F(Record, StoppedByTheButtonKeepsTheMovesThatLedToIt) {
    const auto button = s.control(kIdRecordToggle);
    ASSERT_TRUE(button);
    s.clickControl(kIdRecordToggle);  // started by a click: its release came before the hooks
    ASSERT_TRUE(waitUntil([&] { return caption() == kRecording; }));
    s.key("a");
    s.run({"xdotool", "mousemove", std::to_string(button->left + 5), std::to_string(button->top + 5)});
    s.run({"xdotool", "mousemove", std::to_string(button->centerX()), std::to_string(button->centerY())});
    s.run({"xdotool", "click", "1"});
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(); }));
    s.typeText("by button");
    s.key("Return");
    ASSERT_TRUE(waitUntil([&] { return vorsk::testing::storedRows(index()).size() == 1; }));
    const EventList events = vorsk::testing::storedEvents(recording("by button"));
    std::string all;
    for (const auto& e : events) all += describe(e) + "\n";
    SCOPED_TRACE(all);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0].eventType, 256);
    EXPECT_EQ(events[0].keyCode, 65);
    for (const auto& e : events) EXPECT_TRUE(e.eventType != 513 && e.eventType != 514);
    EXPECT_EQ(events.back().eventType, 512);
    EXPECT_EQ(events.back().x, button->centerX());
    EXPECT_EQ(events.back().y, button->centerY());
}

TEST_F(Record, CancelAndHostileNamesSaveNothing) {
    const auto before = filesInRun();
    startRecording();
    stopRecording();
    s.key("Escape");
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(); }));
    EXPECT_EQ(filesInRun(), before);

    startRecording();
    stopRecording();
    s.typeText("..\\..\\escaped");
    s.key("Return");
    ASSERT_TRUE(waitUntil([&] {
        const auto box = s.inspect("友情提醒");
        for (const auto& c : box)
            if (c.text == "保存文件失败") return true;
        return false;
    }));
    s.key("Return");
    // The dialog comes back with the name to be mended; cancelling it saves nothing.
    ASSERT_TRUE(waitUntil([&] { return dialogOpen() && dialogText(kNameDialogEditId) == "..\\..\\escaped"; }));
    s.key("Escape");
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(); }));
    EXPECT_EQ(filesInRun(), before);
    const auto parent = std::filesystem::path(s.runDir()).parent_path();
    for (const auto& e : std::filesystem::directory_iterator(parent))
        EXPECT_EQ(e.path().filename().string().find("escaped"), std::string::npos) << e.path();
    EXPECT_TRUE(vorsk::testing::storedRows(index()).empty());

    // Closing while recording exits cleanly and saves nothing.
    startRecording();
    s.closeWindow();
    EXPECT_EQ(s.waitForVorskExit(), std::optional<int>(0));
    EXPECT_EQ(filesInRun(), before);
}

// The run directory on a small disk of its own holding an earlier recording and its index row;
// the test fills that disk to the last byte.
class RecordOnFullDisk : public Record {
protected:
    void SetUp() override {
        const std::string why = s.mountRunDirectory();
        if (!why.empty()) GTEST_SKIP() << why;
        std::filesystem::create_directory(s.runDir() + "/config");
        ASSERT_OK(saveRecording(recording(kEarlier), EventList{{0, 2, 256, 0, 0, 0, 65, 5, 0}}));
        ASSERT_OK(createEmptyIndex(index()));
        ASSERT_OK(addIndexRow(index(), kEarlierRow));
        // Already in record/replay mode: entering it changes no option, so no settings file is
        // written before or after the disk fills (its notice is another scenario's).
        std::ofstream(s.runDir() + "/Vorsk.ini", std::ios::binary) << "[General]\r\nMode=record\r\n";
        Record::SetUp();
    }
    // Every file of the run directory but the filler and the failure log (which a failed save may
    // make, with its line or, on the full disk, empty), with its bytes.
    std::map<std::string, std::string> contents() const {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(s.runDir())) {
            const std::string name = std::filesystem::relative(e.path(), s.runDir()).string();
            if (name == Session::kFiller || name == "Vorsk.log") continue;
            files[name] = e.is_directory() ? "<dir>" : bytesOf(e.path().string());
        }
        return files;
    }
    static std::string bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static constexpr char kEarlier[] = "earlier";
    const IndexRow kEarlierRow{1700000000, kEarlier, "1秒", "2023-11-14 22:13:20"};
};

TEST_F(RecordOnFullDisk, FailedSaveReturnsToTheDialogAndTheSameRecordingSavesOnceThereIsRoom) {
    ASSERT_TRUE(s.fillRunDirectory());
    const auto before = contents();
    startRecording();
    s.key("a");
    stopRecording();
    s.typeText("full disk");
    s.key("Return");
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& c : s.inspect("友情提醒"))
            if (c.text == "保存文件失败") return true;
        return false;
    }));
    // The notice closes itself; then the dialog is back with the typed name.
    ASSERT_TRUE(waitUntil([&] { return dialogOpen() && dialogText(kNameDialogEditId) == "full disk"; }));
    EXPECT_TRUE(contents() == before) << "a failed save changed the run directory";

    s.freeRunDirectory();
    s.key("Return");
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen() && vorsk::testing::storedRows(index()).size() == 2; }));
    const auto rows = vorsk::testing::storedRows(index());
    EXPECT_EQ(rows[0], kEarlierRow);
    EXPECT_EQ(rows[1].fileName, "full disk");
    EXPECT_EQ(bytesOf(recording(kEarlier)), before.at("config/" + std::string(kEarlier) + ".EDB"));
    std::vector<std::string> keys;
    for (const auto& e : vorsk::testing::storedEvents(recording("full disk")))
        if (e.source == 2 && e.keyCode != 119)
            keys.push_back(std::to_string(e.eventType) + " k" + std::to_string(e.keyCode));
    EXPECT_EQ(keys, (std::vector<std::string>{"256 k65", "257 k65"}));
    std::vector<std::string> config;
    for (const auto& e : std::filesystem::directory_iterator(s.runDir() + "/config"))
        config.push_back(e.path().filename().string());
    std::sort(config.begin(), config.end());
    EXPECT_EQ(config, (std::vector<std::string>{"earlier.EDB", "full disk.EDB"}));
    EXPECT_TRUE(waitUntil([&] { return s.listRows(kIdRecordingList).value_or(std::vector<ListRow>{}).size() == 2; }));
}

}  // namespace
