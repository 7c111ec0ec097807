/*
 * Gives each end-to-end test its own setup: a temporary directory, a private Xvfb display with
 * openbox, and a Wine prefix copied from a template. The destructor takes these down in the
 * reverse order. Every outside command goes through spawn, which forks and execs with the caller's
 * environment, except that the display, Wine and locale variables are replaced. run waits for a
 * command within a time limit and collects its output through a file. Window, list and menu
 * queries run an inspector program under Wine and parse its lines, while input and activation go
 * through xdotool. The run directory can move only until Vorsk is installed there or a tmpfs is
 * mounted on it.
 */
#include "harness.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

// An empty value counts as unset, so exporting a variable as empty falls back too.
std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : fallback;
}

// Polls without blocking every 10 ms. A normal exit gives its code, and a signal gives 128 plus
// its number, so SIGKILL gives 137. An error from waitpid or a timeout gives nullopt and leaves
// the child unreaped.
std::optional<int> waitPid(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (r < 0) return std::nullopt;
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(10ms);
    }
}

// Tries SIGTERM, then SIGKILL after three seconds. Setting pid to -1 makes a second call, such as
// the destructor's after a test already stopped it, do nothing.
void stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (!waitPid(pid, 3s)) {
        kill(pid, SIGKILL);
        waitPid(pid, 3s);
    }
    pid = -1;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Cuts at most maxParts-1 parts and leaves the rest, separators included, as the last part. With
// 10, a window text holding '|' stays whole in the tenth field. An npos limit cuts at every
// separator, and an input with no separator yields one part.
std::vector<std::string> split(const std::string& s, char sep, std::size_t maxParts) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (parts.size() + 1 < maxParts) {
        const auto pos = s.find(sep, start);
        if (pos == std::string::npos) break;
        parts.push_back(s.substr(start, pos - start));
        start = pos + 1;
    }
    parts.push_back(s.substr(start));
    return parts;
}

// The inspector's window lines: "class|id|visible|enabled|left|top|width|height|checked|text".
std::vector<ControlInfo> parseWindows(const std::string& out) {
    std::vector<ControlInfo> controls;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        // Wine's console output ends lines with "\r\n", and without this the last field would keep
        // the '\r'.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto f = split(line, '|', 10);
        // Shorter lines are skipped. atoi reads a malformed number as 0.
        if (f.size() != 10) continue;
        ControlInfo c;
        c.className = f[0];
        c.id = std::atoi(f[1].c_str());
        c.visible = f[2] == "1";
        c.enabled = f[3] == "1";
        c.left = std::atoi(f[4].c_str());
        c.top = std::atoi(f[5].c_str());
        c.width = std::atoi(f[6].c_str());
        c.height = std::atoi(f[7].c_str());
        c.checked = std::atoi(f[8].c_str());
        c.text = f[9];
        controls.push_back(c);
    }
    return controls;
}

}  // namespace

// The condition runs before the deadline check, so it runs at least once and a true one costs no
// sleep. A slow condition, such as an inspector run, can stretch the real wait past limit by one
// call.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
}

Session::Session(const std::string& runDirectory) {
    winBuild_ = envOr("VORSK_WIN_BUILD", VORSK_DEFAULT_WIN_BUILD);
    vorskExe_ = envOr("VORSK_EXE", winBuild_ + "/src/app/shell/Vorsk.exe");
    // mkdtemp replaces the X's in place and creates a directory that only this session uses.
    char tmpl[] = "/tmp/vorsk-e2e-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    tempRoot_ = tmpl;
    prefix_ = tempRoot_ + "/prefix";
    if (!setRunDirectory(runDirectory)) throw std::runtime_error("cannot make the run directory " + runDirectory);

    // A private display: Xvfb picks a free number and writes it to the pipe.
    int fds[2];
    // With -displayfd, Xvfb writes the display number it chose and a newline to the given
    // descriptor. The child closes the read end and keeps only the write end.
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    const std::string fdArg = std::to_string(fds[1]);
    const char* xvfbArgv[] = {"Xvfb", "-displayfd", fdArg.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                              nullptr};
    // On failure xvfb_ is -1, and the read below hits end of file at once because the parent
    // closes its write end.
    if (posix_spawnp(&xvfb_, "Xvfb", &fa, nullptr, const_cast<char**>(xvfbArgv), environ) != 0) xvfb_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    // Closing the parent's write end first means the loop sees end of file if Xvfb dies before
    // writing, instead of blocking forever.
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (xvfb_ < 0 || number.empty()) throw std::runtime_error("Xvfb did not start");
    display_ = ":" + number;

    // The window manager needs display_, which environment() passes on. Its output is discarded,
    // and it is not waited for.
    openbox_ = spawn({"openbox"}, "/dev/null", tempRoot_);

    // A private Wine prefix, copied from the machine's template (scripts/wine-prefix.sh makes it).
    const std::string tmplPrefix = envOr("VORSK_WINE_TEMPLATE", "/var/tmp/vorsk-wineprefix-template");
    // Each session gets its own copy, so a test may change its prefix without touching other
    // sessions.
    if (run({"cp", "-a", tmplPrefix, prefix_}) != 0) throw std::runtime_error("no Wine prefix template");
    // Wine's service processes start with the first program and keep its standard streams: start
    // them here on /dev/null.
    run({"wineserver", "-p"});
    // wineserver -p keeps the server running with no clients, so it is not restarted for each
    // command that follows.
    run({"wine", "cmd.exe", "/c", "exit"});
}

// Vorsk and other started programs go first. Then wineserver -k ends the remaining Wine processes
// and -w waits for the server, so nothing is left holding the display or the mount. The directory
// tree is removed last unless VORSK_E2E_KEEP is non-empty.
Session::~Session() {
    stop(vorsk_);
    for (pid_t& p : others_) stop(p);
    run({"wineserver", "-k"}, nullptr, 10s);
    run({"wineserver", "-w"}, nullptr, 10s);
    stop(openbox_);
    stop(xvfb_);
    if (mounted_) unmountRunDirectory();
    if (envOr("VORSK_E2E_KEEP", "").empty()) {
        // Started with "/" as its working directory, so rm does not sit inside the tree it
        // removes.
        const pid_t rm = spawn({"rm", "-rf", tempRoot_}, "/dev/null", "/");
        waitPid(rm, 60s);
    }
}

bool Session::setRunDirectory(const std::string& path) {
    // Refused once Vorsk.exe is copied or a tmpfs mounted, since both belong to the current path.
    if (mounted_ || installed_) return false;
    std::error_code ec;
    const std::filesystem::path given(path);
    // Relative paths go under the session's directory. Absolute ones, such as Wine's temporary
    // folder, are used as given.
    const std::filesystem::path dir = given.is_absolute() ? given : std::filesystem::path(tempRoot_) / given;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) return false;
    // The directory left behind stays empty; it goes with the session's directory.
    runDir_ = dir.lexically_normal().string();
    return true;
}

std::string Session::wineTempDirectory() {
    std::string windowsPath, unixPath;
    // If cmd cannot expand %TEMP% it echoes it unchanged, and the '%' check below turns that into
    // failure. Every failure returns an empty string.
    if (run({"wine", "cmd.exe", "/c", "echo", "%TEMP%"}, &windowsPath) != 0) return "";
    while (!windowsPath.empty() && (windowsPath.back() == '\n' || windowsPath.back() == '\r')) windowsPath.pop_back();
    if (windowsPath.empty() || windowsPath.find('%') != std::string::npos) return "";
    // winepath -u converts the Windows path to a Unix path. The trailing newline and slash are
    // stripped after it.
    if (run({"winepath", "-u", windowsPath}, &unixPath) != 0) return "";
    while (!unixPath.empty() && (unixPath.back() == '\n' || unixPath.back() == '/')) unixPath.pop_back();
    return unixPath;
}

std::string Session::mountRunDirectory(std::size_t bytes) {
    // Returns an empty string on success, or a reason a caller can pass to GTEST_SKIP. Whatever
    // the directory held before becomes hidden under the mount.
    if (geteuid() != 0) return "mounting a tmpfs on the run directory needs root";
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (mount("tmpfs", runDir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        return "mount -t tmpfs -o " + options + " on " + runDir_ + " failed: " + std::strerror(errno);
    mounted_ = true;
    return "";
}

// Vorsk.exe is copied in before the remount, because afterwards the copy could not be written.
// Setting installed_ also pins the run directory.
std::string Session::makeRunDirectoryReadOnly() {
    if (!mounted_) return "the run directory is not a mount of its own";
    if (!installVorsk()) return "copying Vorsk.exe failed";
    // With MS_REMOUNT the flags given replace the mount's flags, so MS_NOSUID and MS_NODEV are
    // repeated to keep them.
    if (mount(nullptr, runDir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0)
        return "remounting " + runDir_ + " read-only failed: " + std::strerror(errno);
    return "";
}

void Session::unmountRunDirectory() {
    // Wine's processes are gone by now (wineserver -w); one still ending may hold the mount for a
    // moment.
    bool unmounted = false;
    int error = 0;
    // Retries for up to 10 s only while the error is EBUSY. Any other error ends the retries at
    // once.
    waitUntil([&] {
        unmounted = umount2(runDir_.c_str(), 0) == 0;
        error = unmounted ? 0 : errno;
        return unmounted || error != EBUSY;
    }, 10s);
    if (!unmounted) {
        // Nothing may stay mounted under /tmp: detach it, and say so.
        std::fprintf(stderr, "harness: unmounting %s failed (%s); detached it\n", runDir_.c_str(),
                     std::strerror(error));
        umount2(runDir_.c_str(), MNT_DETACH);
    }
    mounted_ = false;
}

bool Session::fillRunDirectory() {
    const std::string filler = runDir_ + "/" + kFiller;
    // The filler file is given back by freeRunDirectory, which unlinks it.
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // Large pieces first, then single bytes for whatever a page-sized piece no longer fits.
    static const std::string zeros(64 * 1024, '\0');
    bool full = false;
    // A short write counts as progress, so each stage ends only on an error. A stage ending in
    // ENOSPC hands over to a smaller piece size. Any other ending stops at once with false, and
    // true means even single bytes no longer fit.
    for (const std::size_t piece : {zeros.size(), std::size_t{4096}, std::size_t{1}}) {
        for (;;) {
            const ssize_t n = write(fd, zeros.data(), piece);
            if (n > 0) continue;
            if (n < 0 && errno == EINTR) continue;
            full = n < 0 && errno == ENOSPC;
            break;
        }
        if (!full) break;
    }
    close(fd);
    return full;
}

void Session::freeRunDirectory() { unlink((runDir_ + "/" + kFiller).c_str()); }

std::vector<std::string> Session::environment() const {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        // Each variable is matched by its "NAME=" prefix, so a variable whose name only starts the
        // same way is kept.
        for (const char* drop : {"DISPLAY=", "WINEPREFIX=", "WINEDEBUG=", "WINEARCH=", "WINEDLLOVERRIDES=", "LANG=",
                                 "LC_ALL="}) {
            if (kv.rfind(drop, 0) == 0) goto skip;
        }
        env.push_back(kv);
    skip:;
    }
    env.push_back("DISPLAY=" + display_);
    env.push_back("WINEPREFIX=" + prefix_);
    // WINEDEBUG=-all silences Wine's debug channels. The overrides disable mscoree and mshtml and
    // turn off winedbg. The Chinese UTF-8 locale makes Wine title the standard dialogs in Chinese,
    // as the tests expect.
    env.push_back("WINEDEBUG=-all");
    env.push_back("WINEARCH=win64");
    env.push_back("WINEDLLOVERRIDES=mscoree,mshtml=;winedbg.exe=d");
    env.push_back("LANG=zh_CN.UTF-8");
    env.push_back("LC_ALL=zh_CN.UTF-8");
    return env;
}

pid_t Session::spawn(const std::vector<std::string>& argv, const std::string& outFile, const std::string& cwd) {
    // The environment is built in the parent, so the child only copies pointers from it.
    const std::vector<std::string> env = environment();
    const pid_t pid = fork();
    if (pid == 0) {
        // A process group of its own keeps the child apart from terminal signals sent to the
        // test's group.
        setpgid(0, 0);
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        // The child exits with 126 if the working directory is missing and 127 if exec fails, and
        // run returns these as the command's code.
        if (chdir(cwd.c_str()) != 0) _exit(126);
        std::vector<char*> args, envp;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        execvpe(args[0], args.data(), envp.data());
        _exit(127);
    }
    return pid;
}

int Session::run(const std::vector<std::string>& argv, std::string* out, std::chrono::milliseconds limit) {
    // Output goes to a file, not a pipe: a background Wine process inheriting a pipe would keep it
    // open and block the reader.
    static int counter = 0;
    // Each captured run gets a numbered file under the session's directory. Without a result
    // pointer, output is discarded.
    const std::string outFile = out ? tempRoot_ + "/out" + std::to_string(++counter) : "/dev/null";
    pid_t pid = spawn(argv, outFile, tempRoot_);
    const auto code = waitPid(pid, limit);
    // On timeout the command is stopped and -1 is returned. Any output written so far is still
    // read into out.
    if (!code) stop(pid);
    if (out) {
        *out = readFile(outFile);
        unlink(outFile.c_str());
    }
    return code.value_or(-1);
}

std::string Session::winBuildFile(const std::string& relative) const { return winBuild_ + "/" + relative; }

bool Session::installVorsk() {
    // The copy is made once and the result cached. A failed copy is tried again on the next call.
    if (!installed_) installed_ = run({"cp", vorskExe_, runDir_ + "/Vorsk.exe"}) == 0;
    return installed_;
}

bool Session::launchVorsk(const std::vector<std::string>& args) {
    if (!installVorsk()) return false;
    std::vector<std::string> argv{"wine", runDir_ + "/Vorsk.exe"};
    argv.insert(argv.end(), args.begin(), args.end());
    // Vorsk runs in the run directory, so the files it writes land there. Its console output goes
    // to vorsk.log in the session's directory.
    vorsk_ = spawn(argv, tempRoot_ + "/vorsk.log", runDir_);
    return true;
}

bool Session::startVorsk() {
    // Waits up to 30 s for the inspector to report a window for the default title.
    return launchVorsk() && waitUntil([&] { return !inspect().empty(); }, 30s);
}

pid_t Session::startProgram(const std::string& exePath, const std::vector<std::string>& args) {
    std::vector<std::string> argv{"wine", exePath};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = spawn(argv, "/dev/null", runDir_);
    // Kept in others_ so the destructor stops the program.
    others_.push_back(pid);
    return pid;
}

std::optional<int> Session::waitForVorskExit(std::chrono::milliseconds limit) {
    // Gives nullopt when Vorsk was never launched or has already been collected. On a timeout the
    // pid is kept, so the destructor can still stop it.
    if (vorsk_ <= 0) return std::nullopt;
    const auto code = waitPid(vorsk_, limit);
    if (code) vorsk_ = -1;
    return code;
}

// waitpid with WNOHANG returns 0 only while the child exists and has not ended.
bool Session::vorskRunning() { return vorsk_ > 0 && waitpid(vorsk_, nullptr, WNOHANG) == 0; }

std::vector<ControlInfo> Session::inspect(const std::string& title) {
    std::string out;
    // Any failure, including a 30 s timeout, gives an empty list, which callers read as "no such
    // window".
    if (run({"wine", winBuild_ + "/tests/e2e/tools/vorsk_inspect.exe", title}, &out, 30s) != 0) return {};
    return parseWindows(out);
}

std::vector<ControlInfo> Session::topWindowsOfClass(const std::string& className) {
    std::string out;
    if (run({"wine", winBuild_ + "/tests/e2e/tools/vorsk_inspect.exe", "--class", className}, &out, 30s) != 0) return {};
    return parseWindows(out);
}

std::optional<ControlInfo> Session::control(int id, const std::string& title) {
    const auto all = inspect(title);
    // Starts at 1 because the first entry is the window itself, used as the client area by
    // screenshotWindow. Only child controls can match.
    for (std::size_t i = 1; i < all.size(); ++i)
        if (all[i].id == id) return all[i];
    return std::nullopt;
}

std::optional<std::string> Session::controlText(int id, const std::string& title) {
    const auto c = control(id, title);
    return c ? std::optional<std::string>(c->text) : std::nullopt;
}

bool Session::controlIs(int id, const std::function<bool(const ControlInfo&)>& condition, const std::string& title) {
    const auto c = control(id, title);
    return c && condition(*c);
}

std::optional<std::vector<ListRow>> Session::listRows(int id, const std::string& title) {
    std::string out;
    if (run({"wine", winBuild_ + "/tests/e2e/tools/vorsk_inspect.exe", title, "--rows", std::to_string(id)}, &out,
            30s) != 0)
        return std::nullopt;
    std::vector<ListRow> rows;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Fields: row, selected, left, top, width, height, then the cells. An unlimited split
        // keeps empty cells, so six fields mean a row with no cells.
        const auto f = split(line, '\t', std::string::npos);
        if (f.size() < 6) continue;
        ListRow r;
        r.row = std::atoi(f[0].c_str());
        r.selected = f[1] == "1";
        r.left = std::atoi(f[2].c_str());
        r.top = std::atoi(f[3].c_str());
        r.width = std::atoi(f[4].c_str());
        r.height = std::atoi(f[5].c_str());
        r.cells.assign(f.begin() + 6, f.end());
        rows.push_back(r);
    }
    // nullopt means the inspector failed, which is distinct from an empty list.
    return rows;
}

bool Session::selectListRow(int id, int row, const std::string& title) {
    return run({"wine", winBuild_ + "/tests/e2e/tools/vorsk_inspect.exe", title, "--select", std::to_string(id),
                std::to_string(row)},
               nullptr, 30s) == 0;
}

bool Session::typeInto(int id, const std::string& text, const std::string& title) {
    return run({"wine", winBuild_ + "/tests/e2e/tools/vorsk_inspect.exe", title, "--chars", std::to_string(id), text},
               nullptr, 30s) == 0;
}

std::optional<std::vector<PopupMenu>> Session::popupMenus() {
    std::string out;
    if (run({"wine", winBuild_ + "/tests/e2e/tools/vorsk_inspect.exe", "--menus"}, &out, 30s) != 0) return std::nullopt;
    std::vector<PopupMenu> menus;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Fields: left, top, width, height, then one text for each item.
        const auto f = split(line, '|', std::string::npos);
        if (f.size() < 4) continue;
        PopupMenu m;
        m.left = std::atoi(f[0].c_str());
        m.top = std::atoi(f[1].c_str());
        m.width = std::atoi(f[2].c_str());
        m.height = std::atoi(f[3].c_str());
        m.items.assign(f.begin() + 4, f.end());
        menus.push_back(m);
    }
    return menus;
}

void Session::click(int x, int y, int button) {
    // No --sync: it waits for a pointer motion that never comes when the pointer is already there.
    run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", std::to_string(button)});
}

void Session::clickControl(int id, const std::string& title) {
    if (const auto c = control(id, title)) click(c->centerX(), c->centerY());
}

// Pauses 30 ms between the keys of a sequence.
void Session::key(const std::string& keys) { run({"xdotool", "key", "--delay", "30", keys}); }

void Session::typeText(const std::string& text) { run({"xdotool", "type", "--delay", "30", text}); }

bool Session::activate(const std::string& title) {
    std::string ids;
    // The name is anchored with ^ and $, so only an exact title matches. The first window id found
    // is the one activated.
    run({"xdotool", "search", "--name", "^" + title + "$"}, &ids);
    std::istringstream in(ids);
    std::string id;
    // --sync waits until the window is active. The result is false when no window was found.
    return in >> id && run({"xdotool", "windowactivate", "--sync", id}) == 0;
}

void Session::closeWindow(const std::string& title) {
    // As a user would: Alt+F4 to the active window, which openbox turns into a close request.
    if (activate(title)) run({"xdotool", "key", "alt+F4"});
}

bool Session::screenshot(const std::string& path) { return run({"import", "-window", "root", path}) == 0; }

bool Session::screenshotWindow(const std::string& path, const std::string& title) {
    const auto all = inspect(title);
    if (all.empty()) return false;
    const ControlInfo& client = all.front();
    // The client area plus room for the frame and title bar that the window manager draws.
    constexpr int kSide = 6, kTitle = 30;
    // For a client at 100,200 of size 400x300, the crop is 412x336+94+170. The origin is clamped
    // at the screen's top and left edges.
    const int x = std::max(0, client.left - kSide), y = std::max(0, client.top - kTitle);
    const std::string geometry = std::to_string(client.width + 2 * kSide) + "x" +
                                 std::to_string(client.height + kTitle + kSide) + "+" + std::to_string(x) + "+" +
                                 std::to_string(y);
    // +repage drops the offset the crop leaves in the image.
    return run({"import", "-window", "root", "-crop", geometry, "+repage", path}) == 0;
}

}  // namespace e2e
