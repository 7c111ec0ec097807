// End-to-end harness: a fresh run directory holding a copy of Vorsk.exe, a private Xvfb display
// with openbox, a private Wine prefix, xdotool to act as the user, and an inspector program that
// reads the window tree. Everything it started is torn down by its destructor, also when a test
// fails half-way. The copied Vorsk.exe is $VORSK_EXE when that is set (an exe unpacked from a
// release, say), otherwise the build's.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/main_window_title.h"

namespace e2e {

using namespace std::chrono_literals;

// The main window, by its title.
inline const std::string kVorskTitle{vorsk::kMainWindowTitle};

struct ControlInfo {
    std::string className;
    int id = 0;
    bool visible = false;
    bool enabled = false;
    int left = 0, top = 0, width = 0, height = 0;
    int checked = 0;
    std::string text;
    int centerX() const { return left + width / 2; }
    int centerY() const { return top + height / 2; }
};

// One row of a list view, as the inspector reads it: screen rectangle and every column's text.
struct ListRow {
    int row = 0;
    bool selected = false;
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::string> cells;
    int centerX() const { return left + width / 2; }
    int centerY() const { return top + height / 2; }
};

// A visible popup menu: its screen rectangle and, where the platform lets another process read
// them, its item texts.
struct PopupMenu {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::string> items;
};

// Polls `condition` until it holds or `limit` passes.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 15s);

class Session {
public:
    // `runDirectory`: the run directory's path below the session's own directory ("run" unless a
    // test wants another, e.g. "我的 工具/连点器"); made with its parents.
    explicit Session(const std::string& runDirectory = "run");
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const std::string& runDir() const { return runDir_; }
    // Moves the run directory before anything is placed in it or mounted on it: a relative path is
    // taken below the session's own directory, an absolute one as it is. False when it cannot be made.
    bool setRunDirectory(const std::string& path);
    // The Unix path of the Wine user's temporary folder (%TEMP%) in this session's prefix; "" when
    // Wine did not tell.
    std::string wineTempDirectory();

    // Puts the run directory on a tmpfs of its own of `bytes` (Vorsk.exe takes about 1.4 MB of
    // it), so that a test can fill that disk to the last byte. Call before startVorsk. "" when
    // mounted, otherwise the reason (mounting needs root). Unmounted by the destructor once every
    // Wine process is gone.
    std::string mountRunDirectory(std::size_t bytes = std::size_t{4} << 20);
    // Takes the run directory's last free byte with the file "filler"; false when the disk did not
    // end up full. freeRunDirectory deletes the filler again.
    bool fillRunDirectory();
    void freeRunDirectory();
    // Copies Vorsk.exe into the mounted run directory and then remounts it read-only, so that
    // what the test placed there stays exactly as it is. "" when done, otherwise the reason.
    std::string makeRunDirectoryReadOnly();
    static constexpr char kFiller[] = "filler";
    // The Windows path of a file in the run directory's Unix path.
    std::string winBuildFile(const std::string& relative) const;

    // Starts Vorsk.exe from the run directory and waits for its main window.
    bool startVorsk();
    // The same without the wait, for what shows before or over the main window, or with arguments
    // that ask for something else. False when Vorsk.exe could not be copied.
    bool launchVorsk(const std::vector<std::string>& args = {});
    // Starts another Windows program of the build under the same prefix and display.
    pid_t startProgram(const std::string& exePath, const std::vector<std::string>& args);
    // The exit code of Vorsk.exe, or nullopt when it has not ended within the limit.
    std::optional<int> waitForVorskExit(std::chrono::milliseconds limit = 20s);
    bool vorskRunning();

    // The window tree of the top-level window with this title: the first entry is its client area.
    std::vector<ControlInfo> inspect(const std::string& title = kVorskTitle);
    std::optional<ControlInfo> control(int id, const std::string& title = kVorskTitle);
    // Every top-level window of this window class, with its whole window's rectangle: a window
    // without a title (the point picker) is found so.
    std::vector<ControlInfo> topWindowsOfClass(const std::string& className);
    // The control's text; nullopt when it could not be read.
    std::optional<std::string> controlText(int id, const std::string& title = kVorskTitle);
    // Whether the control could be read and `condition` holds for it.
    bool controlIs(int id, const std::function<bool(const ControlInfo&)>& condition,
                   const std::string& title = kVorskTitle);
    // The rows of the list view with this control id; nullopt when it could not be read.
    std::optional<std::vector<ListRow>> listRows(int id, const std::string& title = kVorskTitle);
    // Selects a row of that list view (-1: none), as the program would see a selection made by hand.
    bool selectListRow(int id, int row, const std::string& title = kVorskTitle);
    // Hands `text` to the control as typed characters, as an input method does: xdotool types
    // characters outside the keyboard map by remapping a key, which Wine may read after the map
    // changed again.
    bool typeInto(int id, const std::string& text, const std::string& title);
    // Every visible popup menu on the display; nullopt when the inspector failed.
    std::optional<std::vector<PopupMenu>> popupMenus();

    // As the user: xdotool on this session's display.
    void click(int x, int y, int button = 1);
    void clickControl(int id, const std::string& title = kVorskTitle);
    void key(const std::string& keys);
    void typeText(const std::string& text);
    // Gives the top-level window with this title the keyboard focus, as a click on it would.
    bool activate(const std::string& title);
    void closeWindow(const std::string& title = kVorskTitle);
    bool screenshot(const std::string& path);
    // A picture of the window with this title, its frame included.
    bool screenshotWindow(const std::string& path, const std::string& title = kVorskTitle);

    // Runs a command with this session's environment; output to `out` when given. Exit code.
    int run(const std::vector<std::string>& argv, std::string* out = nullptr,
            std::chrono::milliseconds limit = 60s);

private:
    std::vector<std::string> environment() const;
    void unmountRunDirectory();
    // Copies Vorsk.exe into the run directory unless that was done.
    bool installVorsk();
    pid_t spawn(const std::vector<std::string>& argv, const std::string& outFile, const std::string& cwd);

    std::string tempRoot_;
    std::string runDir_;
    std::string prefix_;
    std::string display_;
    std::string winBuild_;
    std::string vorskExe_;
    bool installed_ = false;
    pid_t xvfb_ = -1;
    pid_t openbox_ = -1;
    pid_t vorsk_ = -1;
    std::vector<pid_t> others_;
    bool mounted_ = false;
};

}  // namespace e2e
