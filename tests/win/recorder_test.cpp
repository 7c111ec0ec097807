// The recorder on real low-level hooks fed by SendInput, saving into a temporary run directory;
// its dialogs are replaced by scripted answers.
#include "recorder/recorder_win.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/run_paths.h"
#include "common/wide.h"
#include "shared/status_assertions.h"
#include "shared/stored_recordings.h"
#include "storage/file_store.h"
#include "recordings/recording_files.h"
#include "toolkit/window_text.h"
#include "support/box_watcher.h"
#include "support/message_pump.h"
#include "support/test_window.h"
#include "support/user_input.h"

namespace vorsk {
namespace {

using test::keyInput;

INPUT mouseInput(DWORD flags, LONG dx = 0, LONG dy = 0, DWORD data = 0) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    in.mi.dx = dx;
    in.mi.dy = dy;
    in.mi.mouseData = data;
    return in;
}

// The file's bytes; "" when there is none.
std::string fileBytes(const std::string& path) {
    std::ifstream in(std::filesystem::path(widen(path)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::filesystem::path> filesUnder(const std::filesystem::path& dir) {
    std::set<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) files.insert(entry.path());
    return files;
}

class RecorderTest : public ::testing::Test {
protected:
    RecorderTest() {
        wchar_t base[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH, base);
        static int counter = 0;
        runDir_ = std::filesystem::path(base) /
                  (L"vorsk-rec-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter));
        std::filesystem::create_directories(runDir_ / L"config");
        values.runDirectory = narrow(runDir_.wstring());
        EXPECT_OK(createEmptyIndex(indexPath(values.runDirectory)));
        button = CreateWindowExW(0, L"BUTTON", widen(kRecordIdleCaption).c_str(), WS_CHILD, 0, 0, 100, 20,
                                 owner.hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~RecorderTest() override {
        recorder.stopActivities();
        std::error_code ec;
        std::filesystem::remove_all(runDir_, ec);
    }

    RecorderPrompts scripted() {
        RecorderPrompts p;
        p.askName = [this](HWND, const std::string& initial) -> std::optional<std::string> {
            offered.push_back(initial);
            if (duringDialog) duringDialog();
            if (names.empty()) return std::nullopt;
            std::optional<std::string> name = names.front();
            names.pop_front();
            return name;
        };
        p.confirmReplace = [this](HWND) {
            ++questions;
            return replaceAnswer;
        };
        p.reportSaveFailure = [this] { ++failures; };
        p.reportStartFailure = [this] {
            ++startFailures;
            if (duringNotice) duringNotice();
        };
        return p;
    }

    // Starts, sends `inputs` and the stopping F8 press, waits until the hooks saw them all, stops.
    void record(std::vector<INPUT> inputs, std::size_t expectedEvents) {
        ASSERT_EQ(windowText(button), kRecordIdleCaption);
        recorder.toggleRecording();
        ASSERT_TRUE(recorder.isRecording());
        ASSERT_EQ(windowText(button), kRecordingCaption);
        inputs.push_back(keyInput(VK_F8, false));
        ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
        ASSERT_TRUE(test::pumpUntil([&] { return recorder.capturedEvents() >= expectedEvents + 1; }))
            << recorder.capturedEvents();
        recorder.toggleRecording(RecordToggleBy::stopKey);
        INPUT release = keyInput(VK_F8, true);
        SendInput(1, &release, sizeof(INPUT));
        EXPECT_FALSE(recorder.isRecording());
        EXPECT_EQ(windowText(button), kRecordIdleCaption);
    }
    void recordKeys(std::size_t keys) {
        std::vector<INPUT> inputs;
        for (std::size_t i = 0; i < keys; ++i) inputs.push_back(keyInput(static_cast<WORD>('A' + i), i % 2));
        record(inputs, keys);
    }

    std::string file(const std::string& name) const { return recordingPath(values.runDirectory, name); }
    std::vector<IndexRow> rows() const { return testing::storedRows(indexPath(values.runDirectory)); }

    std::filesystem::path runDir_;
    ProgramValues values;
    test::TestWindow owner;
    HWND button = nullptr;
    std::deque<std::string> names;
    std::vector<std::string> offered;
    std::function<void()> duringDialog;
    bool replaceAnswer = false;
    int questions = 0;
    int failures = 0;
    int startFailures = 0;
    std::function<void()> duringNotice;
    int refreshes = 0;
    HookInstaller installHook = systemHookInstaller();
    // The button shows the captions the recorder draws from its state.
    RecorderView buttonView() {
        return {[this] { return owner.hwnd(); }, [this](std::string_view caption) { setWindowText(button, caption); },
                [this] {
                    RECT r{};
                    GetWindowRect(button, &r);
                    return ScreenRect{r.left, r.top, r.right, r.bottom};
                }};
    }
    InputHookThread hooks{[this](int kind, HOOKPROC procedure) { return installHook(kind, procedure); }};
    Recorder recorder{values, buttonView(), [this] { ++refreshes; }, hooks, scripted()};
};

TEST_F(RecorderTest, CapturesInjectedInputAndSavesAllButTheStoppingKey) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    // The normalised point that lands on pixel (100, 120).
    const LONG nx = (100 * 65536 + width - 1) / width;
    const LONG ny = (120 * 65536 + height - 1) / height;
    names = {"录一"};
    record({mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, nx, ny), mouseInput(MOUSEEVENTF_LEFTDOWN),
            mouseInput(MOUSEEVENTF_LEFTUP), mouseInput(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(-360)),
            mouseInput(MOUSEEVENTF_XDOWN, 0, 0, XBUTTON2), keyInput('A', false), keyInput('A', true)},
           7);

    ASSERT_EQ(offered.size(), 1u);
    EXPECT_TRUE(std::regex_match(offered[0], std::regex("录制[0-9]{14}"))) << offered[0];
    const EventList saved = testing::storedEvents(file("录一"));
    ASSERT_EQ(saved.size(), 7u);
    POINT at{};
    GetCursorPos(&at);
    const std::vector<RecordedEvent> expected{
        {1, 1, WM_MOUSEMOVE, at.x, at.y, 0, 0, 0, 0},
        {2, 1, WM_LBUTTONDOWN, at.x, at.y, 0, 0, 0, 0},
        {3, 1, WM_LBUTTONUP, at.x, at.y, 0, 0, 0, 0},
        {4, 1, WM_MOUSEWHEEL, at.x, at.y, -120, 0, 0, static_cast<std::int32_t>(0xFE980000u)},
        {5, 1, WM_XBUTTONDOWN, at.x, at.y, 0, 0, 0, 0x20000},
        {6, 2, WM_KEYDOWN, 0, 0, 0, 'A', 0, 0},
        {7, 2, WM_KEYUP, 0, 0, 0, 'A', 0, 0},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        RecordedEvent e = saved[i];
        e.waitMs = 0;
        EXPECT_EQ(e, expected[i]) << i;
    }
    const auto index = rows();
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0].fileName, "录一");
    EXPECT_TRUE(std::regex_match(index[0].duration, std::regex("[0-9]+秒"))) << index[0].duration;
    EXPECT_TRUE(std::regex_match(index[0].createdAt, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}")))
        << index[0].createdAt;
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(failures, 0);
    // The list keeps every captured event, the stopping F8 press included.
}

// The hooks answer on a thread of their own: while this thread (the GUI thread) is blocked, input
// goes on and every event is captured in order; what the hooks saw after the stopping input (the
// F8 press, or the click on the record button) is not kept, however late the stop is handled.
TEST_F(RecorderTest, CapturesWhileTheGuiThreadIsBlockedAndEndsAtTheStoppingInput) {
    RECT r{};
    GetWindowRect(button, &r);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    const auto moveTo = [&](LONG x, LONG y) {
        return mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, (x * 65536 + width - 1) / width,
                          (y * 65536 + height - 1) / height);
    };
    const struct {
        RecordToggleBy by;
        std::vector<INPUT> stopping;
    } cases[] = {
        {RecordToggleBy::stopKey, {keyInput(VK_F8, false)}},
        {RecordToggleBy::button,
         {moveTo((r.left + r.right) / 2, (r.top + r.bottom) / 2), mouseInput(MOUSEEVENTF_LEFTDOWN),
          mouseInput(MOUSEEVENTF_LEFTUP)}},
    };
    for (const auto& c : cases) {
        const std::string name = c.by == RecordToggleBy::stopKey ? "by F8" : "by button";
        names = {name};
        recorder.toggleRecording();
        ASSERT_TRUE(recorder.isRecording());
        std::vector<INPUT> inputs;
        for (int i = 0; i < 200; ++i) inputs.push_back(keyInput(static_cast<WORD>('A' + i / 2 % 26), i % 2));
        inputs.insert(inputs.end(), c.stopping.begin(), c.stopping.end());
        // After the stopping input, before the stop is handled.
        for (const INPUT& after : {keyInput(VK_F8, true), keyInput('Q', false), keyInput('Q', true), moveTo(5, 5)})
            inputs.push_back(after);
        // One event per call, as a user's typing comes.
        std::thread typist([&] {
            for (INPUT& in : inputs) SendInput(1, &in, sizeof(INPUT));
        });
        Sleep(2000);  // the GUI thread blocked: no message handled
        typist.join();
        const ULONGLONG limit = GetTickCount64() + 10000;
        while (recorder.capturedEvents() < inputs.size() && GetTickCount64() < limit) Sleep(1);
        EXPECT_GE(recorder.capturedEvents(), inputs.size()) << name;
        recorder.toggleRecording(c.by);
        EXPECT_FALSE(recorder.isRecording());
        const EventList saved = testing::storedEvents(file(name));
        // The pointer's way to the button stays, as it does for every click on it.
        const std::size_t moves = c.by == RecordToggleBy::button ? 1 : 0;
        ASSERT_EQ(saved.size(), 200u + moves) << name;
        if (moves) EXPECT_EQ(saved.back().eventType, WM_MOUSEMOVE);
        for (std::size_t i = 0; i < 200; ++i) {
            EXPECT_EQ(saved[i].keyCode, 'A' + static_cast<int>(i / 2 % 26)) << name << " #" << i;
            EXPECT_EQ(saved[i].eventType, i % 2 ? WM_KEYUP : WM_KEYDOWN) << name << " #" << i;
        }
    }
}

TEST_F(RecorderTest, CancelSavesNothing) {
    const auto before = filesUnder(runDir_);
    recordKeys(2);
    EXPECT_EQ(offered.size(), 1u);
    EXPECT_EQ(filesUnder(runDir_), before);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(refreshes, 0);
}

TEST_F(RecorderTest, HostileNamesSaveNothingAnywhere) {
    const auto before = filesUnder(runDir_);
    for (const char* name : {"..\\..\\escape", "../escape", "C:\\escape", "a:stream", "CON", "lpt1.txt", "nul ",
                             "x\ty", "坏😀", "12345678901234567890123456789012345678901234567890z"}) {
        SCOPED_TRACE(name);
        failures = 0;
        offered.clear();
        names = {name};  // then cancel when the dialog comes back
        recordKeys(1);
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(offered, (std::vector<std::string>{offered.at(0), name}));
        EXPECT_EQ(filesUnder(runDir_), before);
    }
    EXPECT_EQ(refreshes, 0);
}

TEST_F(RecorderTest, ExistingNameIsReplacedOnlyWhenConfirmed) {
    names = {"Same"};
    recordKeys(2);
    ASSERT_EQ(testing::storedEvents(file("Same")).size(), 2u);
    ASSERT_EQ(rows().size(), 1u);

    // No: the dialog comes back with the typed name; then another name is saved instead.
    names = {"sAME", "other"};
    replaceAnswer = false;
    offered.clear();
    recordKeys(4);
    EXPECT_EQ(questions, 1);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[1], "sAME");
    EXPECT_EQ(testing::storedEvents(file("Same")).size(), 2u);
    EXPECT_EQ(testing::storedEvents(file("other")).size(), 4u);

    // Yes: the file is replaced and its row too, one row per file.
    names = {"SAME"};
    replaceAnswer = true;
    recordKeys(6);
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(testing::storedEvents(file("same")).size(), 6u);
    const auto index = rows();
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[0].fileName, "other");
    EXPECT_EQ(index[1].fileName, "SAME");
    EXPECT_GT(index[1].id, index[0].id);
}

TEST_F(RecorderTest, FailedSaveReturnsToTheDialogAndTheRetryFindsTheFilesAsTheyWere) {
    const struct {
        const char* name;
        bool earlier;  // an earlier recording of that name is being replaced
    } cases[] = {{"fresh", false}, {"older", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.earlier) {
            names = {c.name};
            recordKeys(1);
        }
        const std::string earlierBytes = fileBytes(file(c.name));
        const auto filesBefore = filesUnder(runDir_);
        const auto rowsBefore = rows();
        FileLock index;  // the index held by another program: the row cannot be added
        ASSERT_OK(lockFile(indexPath(values.runDirectory), index));
        failures = questions = refreshes = 0;
        offered.clear();
        replaceAnswer = true;
        names = {c.name, c.name};
        duringDialog = [&] {
            if (offered.size() != 2) return;
            // Back in the dialog after the failure: everything as it was, no file of the attempt.
            EXPECT_EQ(failures, 1);
            EXPECT_EQ(filesUnder(runDir_), filesBefore);
            EXPECT_EQ(fileBytes(file(c.name)), earlierBytes);
            index.release();
        };
        recordKeys(3);
        duringDialog = nullptr;
        ASSERT_EQ(offered.size(), 2u);
        EXPECT_EQ(offered[1], c.name);
        EXPECT_EQ(failures, 1);
        // Asked about the user's earlier recording each time, never about a leftover of the attempt.
        EXPECT_EQ(questions, c.earlier ? 2 : 0);
        EXPECT_EQ(testing::storedEvents(file(c.name)).size(), 3u);
        auto expected = rowsBefore;
        std::erase_if(expected, [&](const IndexRow& r) { return r.fileName == c.name; });
        auto after = rows();
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after.back().fileName, c.name);
        after.pop_back();
        EXPECT_EQ(after, expected);
        EXPECT_EQ(refreshes, 1);
    }
}

TEST_F(RecorderTest, StartWithoutBothHooksRecordsNothingAndSaysSo) {
    const struct {
        const char* what;
        int refused;
    } cases[] = {{"mouse hook refused", WH_MOUSE_LL}, {"keyboard hook refused", WH_KEYBOARD_LL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<HHOOK> installed;
        installHook = [&](int kind, HOOKPROC procedure) -> HHOOK {
            if (kind == c.refused) return nullptr;
            const HHOOK hook = systemHookInstaller()(kind, procedure);
            installed.push_back(hook);
            return hook;
        };
        startFailures = 0;
        duringNotice = [this] { recorder.toggleRecording(); };  // F8 while the notice is up
        recorder.toggleRecording();
        EXPECT_EQ(startFailures, 1);
        EXPECT_FALSE(recorder.isRecording());
        EXPECT_EQ(windowText(button), kRecordIdleCaption);
        // A hook that did go in is gone again: removing it a second time fails.
        for (const HHOOK hook : installed) EXPECT_FALSE(UnhookWindowsHookEx(hook));
    }
    duringNotice = nullptr;
    // Once the hooks can be installed, the next toggle records as usual.
    installHook = systemHookInstaller();
    names = {"after"};
    recordKeys(2);
    EXPECT_EQ(startFailures, 1);
    EXPECT_EQ(testing::storedEvents(file("after")).size(), 2u);
}

TEST_F(RecorderTest, RefusedHooksShowTheErrorNotice) {
    InputHookThread refusing{[](int, HOOKPROC) -> HHOOK { return nullptr; }};
    Recorder real{values, buttonView(), [] {}, refusing, standardRecorderPrompts()};
    test::BoxSeen seen;
    {
        test::BoxWatcher watcher(seen, IDOK);
        real.toggleRecording();
    }
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title, L"友情提醒");
    EXPECT_EQ(seen.text, L"无法开始录制");
    EXPECT_TRUE(seen.hasIcon);
    EXPECT_EQ(windowText(button), kRecordIdleCaption);
}

TEST_F(RecorderTest, ToggleAndListChangesDuringNamingCannotLoseTheRecording) {
    names = {"kept"};
    duringDialog = [this] {
        EXPECT_TRUE(recorder.isNaming());
        recorder.toggleRecording();  // F8 while the dialog is open
        EXPECT_FALSE(recorder.isRecording());
        EXPECT_EQ(windowText(button), kRecordIdleCaption);
    };
    recordKeys(3);
    EXPECT_FALSE(recorder.isNaming());
    const EventList saved = testing::storedEvents(file("kept"));
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].keyCode, 'A');
    EXPECT_EQ(saved[2].keyCode, 'C');
}

TEST_F(RecorderTest, ClosingWhileRecordingRemovesTheHooksAndSavesNothing) {
    const auto before = filesUnder(runDir_);
    recorder.toggleRecording();
    ASSERT_TRUE(recorder.isRecording());
    recorder.stopActivities();
    EXPECT_FALSE(recorder.isRecording());
    INPUT key = keyInput('Q', false);
    SendInput(1, &key, sizeof(INPUT));
    key = keyInput('Q', true);
    SendInput(1, &key, sizeof(INPUT));
    test::pumpMessages();
    EXPECT_EQ(filesUnder(runDir_), before);
}

}  // namespace
}  // namespace vorsk
