/*
 * Helpers shared by the end-to-end tests, built on Session. Probe launches the probe program with
 * a hook over a fixed rectangle and rereads its probe.log; injected turns hook lines into short
 * event strings, and heldAfter counts which of those are still pressed. placeRecording writes the
 * index and the recording file before the program starts. The remaining helpers drive the window
 * as a user would and return gtest AssertionResults, so callers can wrap them in ASSERT_TRUE.
 */
#include "user_steps.h"

#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "editor/editor_ids.h"
#include "recordings/recording_files.h"
#include "shared/status_assertions.h"
#include "shell/control_ids.h"

namespace e2e {

// Any options come after the fixed hook and rectangle arguments. ready_ becomes true once the
// log's first line contains " ready"; a caller should check it before relying on the log.
Probe::Probe(Session& s, const std::vector<std::string>& options) : s_(s), log_(s.runDir() + "/probe.log") {
    std::vector<std::string> args{"probe.log", "--hook", "--rect", std::to_string(kX), std::to_string(kY),
                                  std::to_string(kWidth), std::to_string(kHeight)};
    args.insert(args.end(), options.begin(), options.end());
    s_.startProgram(s_.winBuildFile("bench/vorsk_probe.exe"), args);
    ready_ = waitUntil([&] {
        const auto l = lines();
        return !l.empty() && l.front().find(" ready") != std::string::npos;
    });
}

// Rereads the whole log on each call, so polling sees new lines. A missing log yields an empty
// result.
Lines Probe::lines() const {
    std::ifstream in(log_);
    Lines out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

Lines Probe::injected() const {
    Lines out;
    for (const auto& line : lines()) {
        std::istringstream f(line);
        std::string stamp, kind, name;
        long long data = 0, x = 0, y = 0, flags = 0;
        // Lines are "stamp kind name data x y flags"; unparsable lines and lines that are not hook
        // lines are dropped.
        if (!(f >> stamp >> kind >> name >> data >> x >> y >> flags) || kind != "hook") continue;
        const bool key = name.find("KEY") != std::string::npos;
        // Key names need bit 0x10 of flags and other names need bit 0x01. Example: "hook KEYDOWN
        // 65 0 0 16" becomes "KEYDOWN 65", and an LBUTTONDOWN at 10,20 with flags 1 becomes
        // "LBUTTONDOWN 10 20".
        if (!(flags & (key ? 0x10 : 0x01)) || name == "MOUSEMOVE") continue;
        out.push_back(key ? name + " " + std::to_string(data) : name + " " + std::to_string(x) + " " + std::to_string(y));
    }
    return out;
}

bool Probe::settle() {
    auto f9ups = [&] {
        int n = 0;
        for (const auto& line : lines()) n += line.find(" hook KEYUP 120 ") != std::string::npos;
        return n;
    };
    // Counts the matching releases before pressing, so releases already in the log cannot end the
    // wait.
    const int before = f9ups();
    s_.key("F9");
    return waitUntil([&] { return f9ups() > before; });
}

void placeRecording(Session& s, const std::string& name, const std::vector<vorsk::RecordedEvent>& events) {
    using namespace vorsk;
    const std::string config = s.runDir() + "/config";
    // The return value is ignored, so a config directory that already exists is left as it is.
    mkdir(config.c_str(), 0755);
    ASSERT_OK(createEmptyIndex(s.runDir() + "/luzhi.edb"));
    ASSERT_OK(addIndexRow(s.runDir() + "/luzhi.edb", IndexRow{1709600823, name, "1秒", "2024-03-05 09:07:03"}));
    ASSERT_OK(saveRecording(config + "/" + name + ".EDB", events));
}

::testing::AssertionResult selectFirstRecording(Session& s) {
    // The lambda assigns rows, so the click below uses the rows from the last poll.
    std::optional<std::vector<ListRow>> rows;
    if (!waitUntil([&] { return (rows = s.listRows(vorsk::kIdRecordingList)) && !rows->empty(); }))
        return ::testing::AssertionFailure() << "the recording list shows no row";
    s.click(rows->front().centerX(), rows->front().centerY());
    if (!waitUntil([&] {
            rows = s.listRows(vorsk::kIdRecordingList);
            return rows && !rows->empty() && rows->front().selected;
        }))
        return ::testing::AssertionFailure() << "the first row did not become selected";
    return ::testing::AssertionSuccess();
}

std::map<std::string, int> heldAfter(const Lines& injected) {
    std::map<std::string, int> held;
    for (const auto& e : injected) {
        const std::string name = e.substr(0, e.find(' '));
        const bool key = name.find("KEY") != std::string::npos;
        // Keys are grouped by their code, mouse events by the first letter of their name. Example:
        // "LBUTTONDOWN 10 20" counts under "L", while KEYDOWN 65 followed by KEYUP 65 sums to 0
        // and is erased.
        const std::string what = key ? e.substr(e.find(' ') + 1) : name.substr(0, 1);
        if (name.find("DOWN") != std::string::npos) ++held[what];
        if (name.find("UP") != std::string::npos) --held[what];
    }
    // A button released twice is what a stop sends when it overtook the replay's press (it cannot
    // read whether the press went out first); a second release of an up button changes nothing.
    std::erase_if(held, [](const auto& kv) { return kv.second == 0 || (kv.second < 0 && kv.first.size() == 1); });
    return held;
}

::testing::AssertionResult pickMenuItem(Session& s, int x, int y, int index, int itemCount) {
    s.click(x, y, 3);
    std::vector<PopupMenu> menus;
    if (!waitUntil([&] {
            auto m = s.popupMenus();
            if (m) menus = *m;
            return !menus.empty();
        }))
        return ::testing::AssertionFailure() << "no popup menu";
    const PopupMenu& m = menus.front();
    // Assumes rows of equal height: a menu 90 high with 3 items gives 30, so index 1 is clicked at
    // top plus 45.
    const int itemHeight = m.height / itemCount;
    s.click(m.left + m.width / 2, m.top + itemHeight * index + itemHeight / 2);
    if (!waitUntil([&] {
            auto m2 = s.popupMenus();
            return m2 && m2->empty();
        }))
        return ::testing::AssertionFailure() << "the popup menu stayed open";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult saveInEditor(Session& s, const std::string& editorTitle, const std::string& expected) {
    s.clickControl(vorsk::kIdEditorSave, editorTitle);
    std::vector<ControlInfo> box;
    if (!waitUntil([&] {
            box = s.inspect("信息：");
            return !box.empty();
        }))
        return ::testing::AssertionFailure() << "no result box";
    // The texts are read before the box is closed, and the box is closed before a mismatch is
    // reported, so a failure leaves no box behind.
    bool found = false;
    for (const ControlInfo& c : box) found = found || c.text == expected;
    s.closeWindow("信息：");  // activates the box first; a box with one OK button closes as OK
    if (!waitUntil([&] { return s.inspect("信息：").empty(); }))
        return ::testing::AssertionFailure() << "the result box stayed open";
    if (!found) return ::testing::AssertionFailure() << "the result box did not say " << expected;
    return ::testing::AssertionSuccess();
}

// Needs an exact text match; a title with no open window gives false.
bool boxShows(Session& s, const std::string& title, const std::string& text) {
    for (const ControlInfo& c : s.inspect(title))
        if (c.text == text) return true;
    return false;
}

}  // namespace e2e
