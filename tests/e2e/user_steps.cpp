#include "user_steps.h"

#include <fstream>
#include <sstream>

#include "editor/editor_ids.h"

namespace e2e {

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
        if (!(f >> stamp >> kind >> name >> data >> x >> y >> flags) || kind != "hook") continue;
        const bool key = name.find("KEY") != std::string::npos;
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
    const int before = f9ups();
    s_.key("F9");
    return waitUntil([&] { return f9ups() > before; });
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
    bool found = false;
    for (const ControlInfo& c : box) found = found || c.text == expected;
    s.closeWindow("信息：");  // activates the box first; a box with one OK button closes as OK
    if (!waitUntil([&] { return s.inspect("信息：").empty(); }))
        return ::testing::AssertionFailure() << "the result box stayed open";
    if (!found) return ::testing::AssertionFailure() << "the result box did not say " << expected;
    return ::testing::AssertionSuccess();
}

bool boxShows(Session& s, const std::string& title, const std::string& text) {
    for (const ControlInfo& c : s.inspect(title))
        if (c.text == text) return true;
    return false;
}

}  // namespace e2e
