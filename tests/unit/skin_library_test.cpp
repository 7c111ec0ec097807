#include "shell/skin_library.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vorsk {
namespace {

TEST(SkinLibrary, LookupOrder) {
    struct Case {
        const char* runDir;
        const char* systemDir;
        std::set<std::string> existing;
        const char* chosen;
    };
    const Case cases[] = {
        {"C:\\run", "C:\\windows\\system32", {}, ""},
        {"C:\\run", "C:\\windows\\system32", {"C:\\run\\SkinH_EL.dll"}, "C:\\run\\SkinH_EL.dll"},
        {"C:\\run", "C:\\windows\\system32", {"C:\\windows\\system32\\SkinH_EL.dll"},
         "C:\\windows\\system32\\SkinH_EL.dll"},
        // Both: the system directory's copy wins.
        {"C:\\run", "C:\\windows\\system32", {"C:\\run\\SkinH_EL.dll", "C:\\windows\\system32\\SkinH_EL.dll"},
         "C:\\windows\\system32\\SkinH_EL.dll"},
        // A system directory ending in a backslash gets no second one.
        {"C:\\run", "C:\\", {"C:\\SkinH_EL.dll"}, "C:\\SkinH_EL.dll"},
        // A failed directory lookup never turns into the root of the current drive.
        {"", "", {"\\SkinH_EL.dll"}, ""},
        {"C:\\run", "", {"C:\\run\\SkinH_EL.dll", "\\SkinH_EL.dll"}, "C:\\run\\SkinH_EL.dll"},
        {"C:\\运行", "C:\\windows\\system32", {"C:\\运行\\SkinH_EL.dll"}, "C:\\运行\\SkinH_EL.dll"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> tested;
        const auto exists = [&](const std::string& path) {
            tested.push_back(path);
            return c.existing.count(path) > 0;
        };
        EXPECT_EQ(chooseSkinLibrary(c.runDir, c.systemDir, exists), c.chosen) << c.runDir << " | " << c.systemDir;
        // Both places are always tested, the run directory first.
        if (*c.runDir && *c.systemDir) {
            ASSERT_EQ(tested.size(), 2u);
            EXPECT_EQ(tested[0].rfind(c.runDir, 0), 0u);
        }
    }
}

}  // namespace
}  // namespace vorsk
