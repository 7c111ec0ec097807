// What each command line asks for: only a first argument naming a known switch, in either prefix
// and any ASCII case, leaves the normal start.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorsk {
namespace {

TEST(CommandLine, FirstArgumentPicksWhatToDo) {
    struct Case {
        std::vector<std::string> arguments;
        Command expected;
    };
    const Case cases[] = {
        {{}, NormalStart{}},
        {{"/selftest"}, SelfTestRun{}},
        {{"-selftest"}, SelfTestRun{}},
        {{"/SELFTEST"}, SelfTestRun{}},
        {{"-SelfTest"}, SelfTestRun{}},
        // What follows the switch is ignored for now.
        {{"/selftest", "/play", "名称"}, SelfTestRun{}},
        {{"/selftest", ""}, SelfTestRun{}},
        // Only the first argument counts.
        {{"名称", "/selftest"}, NormalStart{}},
        {{"", "/selftest"}, NormalStart{}},
        // Not the switch: no prefix, a doubled or foreign prefix, a name that only starts or ends alike.
        {{"selftest"}, NormalStart{}},
        {{"--selftest"}, NormalStart{}},
        {{"\\selftest"}, NormalStart{}},
        {{"/ selftest"}, NormalStart{}},
        {{"/selftest "}, NormalStart{}},
        {{"/selftests"}, NormalStart{}},
        {{"/self"}, NormalStart{}},
        {{"/"}, NormalStart{}},
        {{"-"}, NormalStart{}},
        {{""}, NormalStart{}},
        // Case is ASCII only: full-width letters and a dotted capital I are other characters.
        {{"/ｓｅｌｆｔｅｓｔ"}, NormalStart{}},
        {{"/SELFTEST\xC4\xB0"}, NormalStart{}},
        {{"/selfte\xC5\xBFt"}, NormalStart{}},
        // Bytes that are no UTF-8 at all.
        {{"/selftest\xFF"}, NormalStart{}},
        {{"\xFF\xFE"}, NormalStart{}},
        // Switches of later versions start normally in this one.
        {{"/play", "名称", "/count", "3"}, NormalStart{}},
        {{"/?"}, NormalStart{}},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.arguments) shown += "[" + a + "]";
        EXPECT_EQ(readCommandLine(c.arguments), c.expected) << shown;
    }
}

}  // namespace
}  // namespace vorsk
