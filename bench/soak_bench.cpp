// Soak: leaks and hangs over many cycles of every activity, on the real main window created in
// this process with a temporary run directory, driven through its own handlers.
//
//   cycles: each cycle runs every activity once: the auto-clicker started and stopped by F8
//           (WM_HOTKEY) at 1 ms for a few ms; a recording started with its button, fed a few
//           injected events, stopped and saved under one name (the name dialog and the question
//           whether to replace it answered as a user would); a replay started by F4 and stopped
//           after a few ms; the editor opened from the recording menu, an event added and deleted,
//           the window closed. At cycle 10 and at the last cycle it counts the values each kind of
//           the program's owners holds, the GUI thread's windows, and the process's resident
//           memory, threads and open descriptors as Linux reports them. Goal: no growth from
//           cycle 10 to the last beyond noise.
//   F4:     presses of F4 at random moments (seeded gaps of 5 to 80 ms) during an endless replay of
//           a recording that holds Ctrl, a letter and the left button, each press injected with
//           SendInput and reaching the player through the registered hotkey. After each press the
//           player must have toggled (playing <-> idle) within 2 s, else it counts as a hang; at
//           the end no key or button may be down.
//
// A watchdog ends the process with exit code 3 when a step makes no progress for 30 s.
// Usage: soak_bench [CYCLES] [PRESSES]   (defaults 200 and 300)
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/run_paths.h"
#include "common/wide.h"
#include "editor/editor_ids.h"
#include "recordings/recording_files.h"
#include "recordings/recording_library.h"
#include "shell/control_ids.h"
#include "shell/main_window_win.h"
#include "toolkit/list_view.h"
#include "toolkit/window_text.h"
#include "soak_counters.h"
#include "soak_dialogs.h"
#include "soak_watchdog.h"
#include "support/message_pump.h"
#include "support/temp_run_dir.h"
#include "support/user_input.h"

namespace {

using namespace vorsk;
using bench::NamedCount;

constexpr DWORD kStateLimitMs = 2000;  // a toggle seen later than this is a hang
// Resident memory may grow this much from cycle 10 to the last without counting as a leak: ten
// times the largest change seen in three runs (0.1 MB, heap pages touched late), and still small
// enough to catch about 5 KB left behind per cycle.
constexpr long kRssNoiseKb = 1024;

void pumpFor(DWORD ms) {
    test::pumpUntil([] { return false; }, ms);
}

RecordedEvent keyEvent(int type, int key, int waitMs) { return {0, 2, type, 0, 0, 0, key, waitMs, 0}; }
RecordedEvent mouseEvent(int type, int x, int y, int waitMs) { return {0, 1, type, x, y, 0, 0, waitMs, 0}; }

POINT corner() { return {GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2}; }

using test::keyInput;

void strike(WORD vk) {
    INPUT both[2] = {keyInput(vk, false), keyInput(vk, true)};
    SendInput(2, both, sizeof(INPUT));
}

bool isDown(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

// The temporary run directory, removed at the end.
struct RunDirectory {
    std::string path = test::makeTempRunDir(L"soak", true);
    ~RunDirectory() { test::removeRunDir(path); }
};

struct Checkpoint {
    int cycle = 0;
    std::vector<NamedCount> owned;
    bench::WindowCounts windows;
    bench::ProcessFigures process;
};

class Soak {
public:
    Soak(MainWindow& window, ProgramValues& values, bench::Watchdog& watchdog, bench::DialogAnswerer& answers)
        : window_(window), values_(values), watchdog_(watchdog), answers_(answers) {}

    // Recordings the cycles use, listed in the index before the window reads it.
    static bool prepare(const std::string& runDirectory) {
        EventList replay;
        for (int i = 0; i < 6; ++i) {
            replay.push_back(keyEvent(WM_KEYDOWN, VK_F13, 10));
            replay.push_back(keyEvent(WM_KEYUP, VK_F13, 10));
        }
        const POINT at = corner();
        const EventList edited{mouseEvent(WM_MOUSEMOVE, at.x, at.y, 0), keyEvent(WM_KEYDOWN, VK_F14, 5),
                               keyEvent(WM_KEYUP, VK_F14, 5)};
        // Ctrl, K and the left button go down at once and come up after long waits.
        const EventList held{mouseEvent(WM_MOUSEMOVE, at.x, at.y, 0), keyEvent(WM_KEYDOWN, VK_CONTROL, 2),
                             keyEvent(WM_KEYDOWN, 'K', 2),        mouseEvent(WM_LBUTTONDOWN, at.x, at.y, 2),
                             mouseEvent(WM_LBUTTONUP, at.x, at.y, 60), keyEvent(WM_KEYUP, 'K', 30),
                             keyEvent(WM_KEYUP, VK_CONTROL, 30)};
        const std::string index = indexPath(runDirectory);
        if (!createEmptyIndex(index).ok()) return false;
        const std::vector<std::pair<const char*, EventList>> recordings{
            {"replay", replay}, {"edited", edited}, {"held", held}};
        for (const auto& [name, events] : recordings)
            if (!saveRecording(recordingPath(runDirectory, name), events).ok() ||
                !addIndexRow(index, IndexRow{1, name, "1秒", "2024-03-05 09:07:03"}).ok())
                return false;
        return true;
    }

    void setUp() {
        const MainControls& c = window_.controls();
        click(c.单选框_鼠标连点_键盘按键);
        setWindowText(c.编辑框_鼠标连点_键盘按键, "F16键");  // a key nothing reacts to
        setWindowText(c.编辑框_鼠标连点_间隔时间, "0.001");
    }

    void cycle(int i) {
        autoClick(i);
        record(i);
        replay(i);
        edit(i);
    }

    Checkpoint checkpoint(int cycle, const std::optional<bench::LinuxProcess>& process) {
        watchdog_.step("checkpoint " + std::to_string(cycle));
        pumpFor(300);  // posted ends and destructions run first
        return {cycle, bench::ownedResourceCounts(), bench::threadWindowCounts(),
                process ? process->figures() : bench::ProcessFigures{}};
    }

    // The F4 presses; true when every press toggled the player in time and nothing was left down.
    bool pressF4(int presses, std::mt19937& rng);

    int faults() const { return faults_; }

private:
    void step(int cycle, const char* what) { watchdog_.step(std::string(what) + ", cycle " + std::to_string(cycle)); }
    void fault(int cycle, const char* what) {
        if (++faults_ <= 10) std::printf("fault at cycle %d: %s\n", cycle, what);
    }
    void click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }
    // A user's press of the mode's key: a hotkey while nothing runs, the input hook meanwhile.
    void modeKey(WORD vk, const std::function<bool()>& done) {
        strike(vk);
        test::pumpUntil(done, kStateLimitMs);
    }
    bool selectRow(const std::string& name) {
        const HWND list = window_.controls().超级列表框_鼠标录制_录制列表;
        const auto rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < rows; ++row) {
            if (cellText(list, row, kRecordingListNameColumn) != name) continue;
            LVITEMW item{};
            item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            return true;
        }
        return false;
    }
    PlayerPhase phase() const { return window_.player().state().phase(); }

    void autoClick(int i) {
        step(i, "auto-click");
        click(window_.controls().按钮_菜单_鼠标连点);
        modeKey(VK_F8, [&] { return window_.autoClick().running(); });
        if (!window_.autoClick().running()) fault(i, "F8 did not start the auto-clicker");
        pumpFor(5);
        modeKey(VK_F8, [&] { return !window_.autoClick().running(); });
        if (window_.autoClick().running()) fault(i, "F8 did not stop the auto-clicker");
    }

    void record(int i) {
        step(i, "record");
        const MainControls& c = window_.controls();
        click(c.按钮_菜单_鼠标键盘录制);
        click(c.按钮_鼠标录制_录制开关);
        if (!window_.recorder().isRecording()) return fault(i, "the button did not start a recording");
        const POINT at = corner();
        INPUT inputs[5] = {keyInput(VK_F13, false), keyInput(VK_F13, true), keyInput(VK_F14, false),
                           keyInput(VK_F14, true), {}};
        inputs[4].type = INPUT_MOUSE;
        inputs[4].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        inputs[4].mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        inputs[4].mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        SendInput(5, inputs, sizeof(INPUT));
        if (!test::pumpUntil([&] { return window_.recorder().capturedEvents() >= 4; }, kStateLimitMs))
            fault(i, "the hooks did not see the injected events");
        const int named = answers_.namesGiven();
        click(c.按钮_鼠标录制_录制开关);  // returns once the dialogs are answered and the save is done
        if (window_.recorder().isRecording() || window_.recorder().isNaming())
            fault(i, "the button did not stop the recording");
        if (answers_.namesGiven() != named + 1) fault(i, "no name was asked for");
    }

    void replay(int i) {
        step(i, "replay");
        if (!selectRow("replay")) return fault(i, "the recording is not listed");
        modeKey(VK_F4, [&] { return phase() == PlayerPhase::playing; });
        if (phase() != PlayerPhase::playing) return fault(i, "F4 did not start the replay");
        pumpFor(5);
        modeKey(VK_F4, [&] { return phase() == PlayerPhase::idle; });
        if (phase() != PlayerPhase::idle) fault(i, "F4 did not stop the replay");
    }

    void edit(int i) {
        step(i, "editor");
        if (!selectRow("edited")) return fault(i, "the recording is not listed");
        SendMessageW(window_.hwnd(), WM_COMMAND, MAKEWPARAM(kIdMenuEditRecording, 0), 0);
        const HWND editor = window_.editor().hwnd();
        if (!editor) return fault(i, "the editor did not open");
        const std::size_t before = window_.editor().events().size();
        SendMessageW(editor, WM_COMMAND, MAKEWPARAM(kIdEditorMenuAdd, 0), 0);
        const HWND source = GetDlgItem(editor, kIdEditorSource);
        SendMessageW(source, CB_SETCURSEL, 0, 0);
        SendMessageW(editor, WM_COMMAND, MAKEWPARAM(kIdEditorSource, CBN_SELCHANGE), reinterpret_cast<LPARAM>(source));
        SendDlgItemMessageW(editor, kIdEditorEventType, CB_SETCURSEL, 0, 0);
        setWindowText(GetDlgItem(editor, kIdEditorX), "100");
        setWindowText(GetDlgItem(editor, kIdEditorWait), "0.5");
        const HWND save = GetDlgItem(editor, kIdEditorSave);
        SendMessageW(editor, WM_COMMAND, MAKEWPARAM(kIdEditorSave, BN_CLICKED), reinterpret_cast<LPARAM>(save));
        const std::size_t added = window_.editor().events().size();
        if (added != before + 1) fault(i, "the editor did not add the event");
        // The added event is the last row; deleting it keeps the recording as it was.
        const HWND rows = GetDlgItem(editor, kIdEditorList);
        LVITEMW item{};
        item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(rows, LVM_SETITEMSTATE, added - 1, reinterpret_cast<LPARAM>(&item));
        SendMessageW(editor, WM_COMMAND, MAKEWPARAM(kIdEditorMenuDelete, 0), 0);
        if (window_.editor().events().size() != before) fault(i, "the editor did not delete the event");
        SendMessageW(editor, WM_CLOSE, 0, 0);
        if (window_.editor().hwnd() || IsWindow(editor)) fault(i, "the editor did not close");
    }

    MainWindow& window_;
    ProgramValues& values_;
    bench::Watchdog& watchdog_;
    bench::DialogAnswerer& answers_;
    int faults_ = 0;
};

bool Soak::pressF4(int presses, std::mt19937& rng) {
    const MainControls& c = window_.controls();
    click(c.按钮_菜单_鼠标键盘录制);
    if (!isChecked(c.选择框_鼠标录制_无限循环)) click(c.选择框_鼠标录制_无限循环);
    if (!selectRow("held")) {
        std::printf("F4: the recording is not listed\n");
        return false;
    }
    // Whether injected input reaches the key state this check reads.
    INPUT control = keyInput(VK_CONTROL, false);
    SendInput(1, &control, sizeof(INPUT));
    const bool seenDown = isDown(VK_CONTROL);
    control = keyInput(VK_CONTROL, true);
    SendInput(1, &control, sizeof(INPUT));
    const bool seenUp = !isDown(VK_CONTROL);
    std::printf("F4: injected Ctrl seen by GetAsyncKeyState: down %s, up again %s\n", seenDown ? "yes" : "no",
                seenUp ? "yes" : "no");

    std::uniform_int_distribution<int> gapMs(5, 80);
    int toggles = 0, hangs = 0, starts = 0;
    for (int press = 1; press <= presses; ++press) {
        watchdog_.step("F4 press " + std::to_string(press));
        const bool wasIdle = phase() == PlayerPhase::idle;
        strike(VK_F4);
        const bool toggled = test::pumpUntil(
            [&] { return phase() == (wasIdle ? PlayerPhase::playing : PlayerPhase::idle); }, kStateLimitMs);
        if (toggled) {
            ++toggles;
            starts += wasIdle;
        } else {
            ++hangs;
            std::printf("F4 press %d: the player stayed %s for %lu ms\n", press, wasIdle ? "idle" : "playing",
                        kStateLimitMs);
        }
        if (press == 1 && !toggled) {
            std::printf("F4: an injected F4 does not reach the hotkey here; stopping\n");
            break;
        }
        pumpFor(static_cast<DWORD>(gapMs(rng)));
    }
    // An odd count ends playing: one more press ends the replay before the check.
    if (phase() != PlayerPhase::idle) {
        watchdog_.step("F4 final stop");
        strike(VK_F4);
        if (!test::pumpUntil([&] { return phase() == PlayerPhase::idle; }, kStateLimitMs)) ++hangs;
    }
    pumpFor(100);
    struct Key {
        const char* name;
        int vk;
    };
    const Key keys[] = {{"Ctrl", VK_CONTROL}, {"left Ctrl", VK_LCONTROL}, {"K", 'K'}, {"left button", VK_LBUTTON},
                        {"F4", VK_F4}};
    std::string down;
    for (const Key& k : keys)
        if (isDown(k.vk)) down += std::string(down.empty() ? "" : ", ") + k.name;
    std::printf("F4: %d presses, %d toggles seen within %lu ms (%d starts), %d hangs; left down: %s\n", presses,
                toggles, kStateLimitMs, starts, hangs, down.empty() ? "none" : down.c_str());
    const bool ok = seenDown && seenUp && toggles == presses && hangs == 0 && down.empty();
    std::printf("F4: %s\n", ok ? "within limits" : "OUTSIDE LIMITS");
    return ok;
}

// Prints the two checkpoints side by side; true when nothing grew beyond noise.
bool compare(const Checkpoint& early, const Checkpoint& late, bool rssTrusted) {
    std::printf("%-28s %10s %10s %8s\n", "count", ("cycle " + std::to_string(early.cycle)).c_str(),
                ("cycle " + std::to_string(late.cycle)).c_str(), "change");
    bool ok = true;
    const auto row = [&](const char* name, long a, long b, const char* rule, bool within) {
        std::printf("%-28s %10ld %10ld %+8ld  %s%s\n", name, a, b, b - a, rule, within ? "" : "  OUTSIDE");
        ok = ok && within;
    };
    for (std::size_t k = 0; k < early.owned.size(); ++k)
        row(early.owned[k].name, early.owned[k].value, late.owned[k].value, "equal",
            early.owned[k].value == late.owned[k].value);
    row("top-level windows", early.windows.topLevel, late.windows.topLevel, "equal",
        early.windows.topLevel == late.windows.topLevel);
    row("child windows", early.windows.children, late.windows.children, "equal",
        early.windows.children == late.windows.children);
    row("message-only windows", early.windows.messageOnly, late.windows.messageOnly, "equal",
        early.windows.messageOnly == late.windows.messageOnly);
    row("threads", early.process.threads, late.process.threads, "no more",
        late.process.threads <= early.process.threads);
    row("open descriptors", early.process.unixFds, late.process.unixFds, "no more",
        late.process.unixFds <= early.process.unixFds);
    const long growth = late.process.rssKb - early.process.rssKb;
    const bool rssOk = rssTrusted && growth <= kRssNoiseKb;
    std::printf("%-28s %10.1f %10.1f %+8.1f  at most +%.1f MB%s\n", "resident memory (MB)",
                early.process.rssKb / 1024.0, late.process.rssKb / 1024.0, growth / 1024.0, kRssNoiseKb / 1024.0,
                rssOk ? "" : "  OUTSIDE");
    return ok && rssOk;
}

// This process as Linux sees it: of the processes named after this program, the one whose
// resident memory follows 64 MB that this process touches and frees again.
std::optional<bench::LinuxProcess> findThisProcess() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::string name = narrow(std::filesystem::path(self).filename().wstring());
    const std::vector<long> pids = bench::linuxProcessesNamed(name);
    const auto rssOfAll = [&] {
        std::vector<long> rss;
        for (const long pid : pids) rss.push_back(bench::LinuxProcess(pid).rssKb());
        return rss;
    };
    constexpr SIZE_T kBytes = 64u << 20;
    constexpr long kFollowsKb = 60 * 1024;
    const std::vector<long> before = rssOfAll();
    void* block = VirtualAlloc(nullptr, kBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!block) return std::nullopt;
    for (SIZE_T at = 0; at < kBytes; at += 4096) static_cast<volatile char*>(block)[at] = 1;
    const std::vector<long> touched = rssOfAll();
    VirtualFree(block, 0, MEM_RELEASE);
    const std::vector<long> after = rssOfAll();
    std::vector<std::size_t> following;
    for (std::size_t i = 0; i < pids.size(); ++i)
        if (touched[i] - before[i] >= kFollowsKb && touched[i] - after[i] >= kFollowsKb) following.push_back(i);
    std::printf("memory source: %zu Linux process(es) named \"%s\"; ", pids.size(), name.c_str());
    if (following.size() != 1) {
        std::printf("%zu follow 64 MB touched here: none taken\n", following.size());
        return std::nullopt;
    }
    const std::size_t i = following.front();
    std::printf("Z:\\proc\\%ld\\status: %.1f MB, %.1f MB with 64 MB touched, %.1f MB freed again: this process "
                "(Z:\\proc\\self is \"%s\", the Wine server, which opens every file)\n",
                pids[i], before[i] / 1024.0, touched[i] / 1024.0, after[i] / 1024.0,
                bench::statusField(bench::linuxFileText(L"Z:\\proc\\self\\status"), "Name").c_str());
    return bench::LinuxProcess(pids[i]);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int cycles = argc > 1 ? std::max(11, _wtoi(argv[1])) : 200;
    const int presses = argc > 2 ? std::max(1, _wtoi(argv[2])) : 300;
    setvbuf(stdout, nullptr, _IONBF, 0);
    const std::optional<bench::LinuxProcess> self = findThisProcess();
    const bool rssTrusted = self.has_value();

    const RunDirectory run;
    if (!Soak::prepare(run.path)) {
        std::printf("cannot write the recordings into %s\n", run.path.c_str());
        return 2;
    }
    // Clicks and replayed buttons land at the cursor: keep it off every window.
    const POINT at = corner();
    SetCursorPos(at.x, at.y);

    ProgramValues values;
    values.runDirectory = run.path;
    bool cyclesOk = false, f4Ok = false;
    {
        MainWindow window{values};
        if (!window.create(SW_SHOWNOACTIVATE)) {
            std::printf("the main window was not created\n");
            return 2;
        }
        bench::Watchdog watchdog(std::chrono::seconds(30));
        bench::DialogAnswerer answers("soak");
        Soak soak(window, values, watchdog, answers);
        soak.setUp();

        std::printf("%d cycles of auto-click, record and save, replay and stop, editor open/add/close\n", cycles);
        Checkpoint early, late;
        const auto started = std::chrono::steady_clock::now();
        for (int i = 1; i <= cycles; ++i) {
            soak.cycle(i);
            if (i == 10) early = soak.checkpoint(i, self);
        }
        late = soak.checkpoint(cycles, self);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("%d cycles in %.1f s\n", cycles, seconds);
        const bool grew = !compare(early, late, rssTrusted);

        // Every save but the first replaces the same recording; the editor reports each addition.
        const int names = answers.namesGiven();
        const int replaces = answers.boxesWith("已存在同名录制文件，是否覆盖？");
        const int added = answers.boxesWith("新增成功");
        int others = 0;
        for (const auto& [text, count] : answers.boxes())
            if (text != "已存在同名录制文件，是否覆盖？" && text != "新增成功") {
                others += count;
                std::printf("unexpected box \"%s\" %d times\n", text.c_str(), count);
            }
        EventList soakEvents;
        (void)loadRecording(recordingPath(run.path, "soak"), soakEvents);
        const std::size_t saved = soakEvents.size();
        std::printf("dialogs: %d names given, %d replacements confirmed, %d additions reported, %d other boxes; "
                    "last saved recording: %zu events; faults: %d\n",
                    names, replaces, added, others, saved, soak.faults());
        const bool dialogsOk =
            names == cycles && replaces == cycles - 1 && added == cycles && others == 0 && saved >= 4;
        cyclesOk = !grew && dialogsOk && soak.faults() == 0;
        std::printf("cycles: %s\n", cyclesOk ? "within limits" : "OUTSIDE LIMITS");

        std::mt19937 rng(4242);
        f4Ok = soak.pressF4(presses, rng);

        watchdog.step("exit");
        window.stopActivities();
    }
    std::printf("%s\n", cyclesOk && f4Ok ? "within limits" : "OUTSIDE LIMITS");
    return cyclesOk && f4Ok ? 0 : 1;
}
