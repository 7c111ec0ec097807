// What each command line asks for: the first argument picks the switch, in either prefix and any
// ASCII case, and each switch reads its own values or says in a usage error what is wrong.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorsk {
namespace {

// Brackets show empty and blank-padded arguments in failure messages; for example, {"/play", ""}
// prints "[/play][]".
std::string shown(const std::vector<std::string>& arguments) {
    std::string text;
    for (const auto& a : arguments) text += "[" + a + "]";
    return text;
}

// The defaults are what readCommandLine fills in when a switch is absent: count 1, not endless, no
// random pause, speed 1.0. With them, play("a") matches "/play a" alone.
PlayRequest play(std::string name, std::int32_t count = 1, bool endless = false,
                 std::optional<RandomPause> random = std::nullopt, double speed = 1.0) {
    return PlayRequest{std::move(name), count, endless, std::move(random), speed};
}

// Only the first argument can pick a command, written as '/' or '-' followed by a switch name in
// any ASCII case. Anything else (an empty argument, a bare prefix, a backslash prefix, a name
// without a prefix, or arbitrary bytes) gives NormalStart. "/selftest" ignores whatever follows
// it, while "/?" and "/help" ask for the usage.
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
        // The self-test ignores what follows it.
        {{"/selftest", "/play", "名称"}, SelfTestRun{}},
        {{"/selftest", ""}, SelfTestRun{}},
        // Only the first argument picks: one that is no switch (a file dropped on the program) starts normally.
        {{"名称", "/selftest"}, NormalStart{}},
        {{"", "/selftest"}, NormalStart{}},
        {{"selftest"}, NormalStart{}},
        {{"\\selftest"}, NormalStart{}},
        {{"/"}, NormalStart{}},
        {{"-"}, NormalStart{}},
        {{""}, NormalStart{}},
        {{"\xFF\xFE"}, NormalStart{}},
        {{"/?"}, UsageRequest{}},
        {{"-?"}, UsageRequest{}},
        {{"/help"}, UsageRequest{}},
        {{"-HELP"}, UsageRequest{}},
    };
    for (const auto& c : cases) EXPECT_EQ(readCommandLine(c.arguments), c.expected) << shown(c.arguments);
}

// A prefixed argument that is not exactly a known switch gives a UsageError with a message, never
// a normal start. This covers a doubled prefix, a blank inside or after the name, and a longer or
// shorter name. Case folding covers ASCII letters only, so non-ASCII characters that look like or
// fold to switch letters do not match.
TEST(CommandLine, SwitchesThisVersionDoesNotKnowAreUsageErrors) {
    const std::vector<std::string> cases[] = {
        // A doubled or foreign prefix, a name that only starts or ends alike.
        {"--selftest"}, {"/ selftest"}, {"/selftest "}, {"/selftests"}, {"/self"}, {"/plays", "a"},
        // Case is ASCII only: full-width letters and a dotted capital I are other characters.
        {"/ｓｅｌｆｔｅｓｔ"}, {"/SELFTEST\xC4\xB0"}, {"/selfte\xC5\xBFt"}, {"/PLAY\xC4\xB0", "a"},
        {"/selftest\xFF"},
        // The usage takes nothing after it.
        {"/?", "/play"}, {"/help", "x"},
    };
    // ASSERT ends the test before std::get could throw on a result that is not a UsageError.
    for (const auto& arguments : cases) {
        const Command command = readCommandLine(arguments);
        ASSERT_TRUE(std::holds_alternative<UsageError>(command)) << shown(arguments);
        EXPECT_FALSE(std::get<UsageError>(command).message.empty()) << shown(arguments);
    }
}

// The argument after "/play" is taken as the name even when it looks like a switch, unless it is
// one of the play switches. /count, /endless, /random and /speed may follow in any order.
// Full-width digits and points are accepted. Random bounds are kept as normalised text: "２．５"
// becomes "2.5", and "+3." loses its sign but keeps its dot. Speed is parsed to a double, so
// "/speed 1" equals the default.
TEST(CommandLine, PlayReadsTheNameAndTheSettings) {
    struct Case {
        std::vector<std::string> arguments;
        PlayRequest expected;
    };
    const Case cases[] = {
        {{"/play", "名称"}, play("名称")},
        {{"-PLAY", "名称"}, play("名称")},
        {{"/Play", "我的 录制 1"}, play("我的 录制 1")},
        // A name may look like anything but the play switches themselves.
        {{"/play", "-x"}, play("-x")},
        {{"/play", "/selftest"}, play("/selftest")},
        {{"/play", "a", "/count", "3"}, play("a", 3)},
        {{"/play", "a", "-COUNT", "2147483647"}, play("a", 2147483647)},
        // Full-width digits count as in the count box.
        {{"/play", "a", "/count", "１２"}, play("a", 12)},
        {{"/play", "a", "/endless"}, play("a", 1, true)},
        {{"/play", "a", "/random", "0.01", "0.1"}, play("a", 1, false, RandomPause{"0.01", "0.1"})},
        {{"/play", "a", "/random", "1", "1"}, play("a", 1, false, RandomPause{"1", "1"})},
        {{"/play", "a", "/random", ".5", "２．５"}, play("a", 1, false, RandomPause{".5", "2.5"})},
        {{"/play", "a", "/random", "0", "+3."}, play("a", 1, false, RandomPause{"0", "3."})},
        {{"/play", "a", "/random", "1", "2", "/count", "4"}, play("a", 4, false, RandomPause{"1", "2"})},
        {{"/play", "a", "/endless", "-random", "0.5", "1"}, play("a", 1, true, RandomPause{"0.5", "1"})},
        {{"/play", "a", "/speed", "2"}, play("a", 1, false, std::nullopt, 2.0)},
        {{"/play", "a", "-SPEED", "0.1"}, play("a", 1, false, std::nullopt, 0.1)},
        {{"/play", "a", "/speed", "10"}, play("a", 1, false, std::nullopt, 10.0)},
        {{"/play", "a", "/speed", "+.5"}, play("a", 1, false, std::nullopt, 0.5)},
        {{"/play", "a", "/speed", "１．５"}, play("a", 1, false, std::nullopt, 1.5)},
        {{"/play", "a", "/speed", "1"}, play("a")},
        {{"/play", "a", "/count", "3", "/speed", "4", "/random", "1", "2"},
         play("a", 3, false, RandomPause{"1", "2"}, 4.0)},
        {{"/play", "a", "/speed", "0.25", "/endless"}, play("a", 1, true, std::nullopt, 0.25)},
    };
    // Command{c.expected} wraps the request in the variant, so the comparison checks which
    // alternative came back as well as its fields.
    for (const auto& c : cases) EXPECT_EQ(readCommandLine(c.arguments), Command{c.expected}) << shown(c.arguments);
}

// Each bad play line must give a UsageError whose message contains the listed fragment. This pins
// the part of the message that names the problem, not its whole wording. A missing name is
// reported even when a play switch stands where the name belongs.
TEST(CommandLine, BadPlayUsageSaysWhatIsWrong) {
    struct Case {
        std::vector<std::string> arguments;
        std::string messageHolds;
    };
    // Counts must be whole digits with no sign, blank or point, from 1 to 2147483647. Every switch
    // may appear once, and /count and /endless exclude each other in either order. Random bounds
    // must be non-negative decimals without an exponent, with the minimum not above the maximum.
    // Speed must lie in 0.1..10, written without exponent or suffix, and its message echoes the
    // bad value. A stray argument or an unknown switch is named in the message.
    const Case cases[] = {
        {{"/play"}, "名称"},
        {{"/play", ""}, "名称"},
        {{"/play", "/count", "3"}, "名称"},
        {{"/play", "-ENDLESS"}, "名称"},
        {{"/play", "/random", "1", "2"}, "名称"},
        {{"/play", "a", "/count"}, "次数"},
        {{"/play", "a", "/count", "0"}, "次数"},
        {{"/play", "a", "/count", "-1"}, "次数"},
        {{"/play", "a", "/count", "2147483648"}, "次数"},
        {{"/play", "a", "/count", "99999999999999999999"}, "次数"},
        {{"/play", "a", "/count", "1.5"}, "次数"},
        {{"/play", "a", "/count", "3x"}, "次数"},
        {{"/play", "a", "/count", ""}, "次数"},
        {{"/play", "a", "/count", " 3"}, "次数"},
        {{"/play", "a", "/count", "2", "/count", "3"}, "一次"},
        {{"/play", "a", "/count", "2", "/endless"}, "/endless"},
        {{"/play", "a", "/endless", "/count", "2"}, "/endless"},
        {{"/play", "a", "/endless", "/endless"}, "一次"},
        {{"/play", "a", "/random"}, "最小"},
        {{"/play", "a", "/random", "1"}, "最小"},
        {{"/play", "a", "/random", "x", "1"}, "秒数"},
        {{"/play", "a", "/random", "1", "2s"}, "秒数"},
        {{"/play", "a", "/random", "-1", "2"}, "秒数"},
        {{"/play", "a", "/random", "1.2.3", "4"}, "秒数"},
        {{"/play", "a", "/random", ".", "1"}, "秒数"},
        {{"/play", "a", "/random", "", "1"}, "秒数"},
        {{"/play", "a", "/random", "1e3", "2e3"}, "秒数"},
        {{"/play", "a", "/random", "2", "1"}, "最小值"},
        {{"/play", "a", "/random", "0.2", "0.1999"}, "最小值"},
        {{"/play", "a", "/random", "1", "2", "/random", "1", "2"}, "一次"},
        {{"/play", "/speed", "2"}, "名称"},
        {{"/play", "a", "/speed"}, "速度"},
        {{"/play", "a", "/speed", "0.09"}, "回放速度必须在0.1到10倍之间：0.09"},
        {{"/play", "a", "/speed", "10.5"}, "0.1到10倍"},
        {{"/play", "a", "/speed", "0"}, "0.1到10倍"},
        {{"/play", "a", "/speed", "-2"}, "0.1到10倍"},
        {{"/play", "a", "/speed", "fast"}, "0.1到10倍"},
        {{"/play", "a", "/speed", ""}, "0.1到10倍"},
        {{"/play", "a", "/speed", "2x"}, "0.1到10倍"},
        {{"/play", "a", "/speed", "1e1"}, "0.1到10倍"},
        {{"/play", "a", "/speed", "nan"}, "0.1到10倍"},
        {{"/play", "a", "/speed", "/count"}, "0.1到10倍"},
        {{"/play", "a", "/speed", "2", "/speed", "2"}, "一次"},
        {{"/play", "a", "b"}, "b"},
        {{"/play", "a", "/replace"}, "/replace"},
        {{"/play", "a", "/count", "2", "/x"}, "/x"},
    };
    for (const auto& c : cases) {
        const Command command = readCommandLine(c.arguments);
        ASSERT_TRUE(std::holds_alternative<UsageError>(command)) << shown(c.arguments);
        // The whole message is streamed on failure, so a changed wording shows next to the
        // fragment that was expected.
        EXPECT_NE(std::get<UsageError>(command).message.find(c.messageHolds), std::string::npos)
            << shown(c.arguments) << " " << std::get<UsageError>(command).message;
    }
}

// /export takes exactly a name and a file. /import takes one or more files, with a single /replace
// allowed anywhere among them; the second member of ImportRequest records whether it was given.
TEST(CommandLine, ExportAndImportReadTheirNamesAndFiles) {
    struct Case {
        std::vector<std::string> arguments;
        Command expected;
    };
    const Case cases[] = {
        {{"/export", "名称", "D:\\我的 文件\\a.csv"}, ExportRequest{"名称", "D:\\我的 文件\\a.csv"}},
        {{"-EXPORT", "a", "b"}, ExportRequest{"a", "b"}},
        {{"/import", "a.csv"}, ImportRequest{{"a.csv"}, false}},
        {{"/import", "a.csv", "C:\\录制 二.csv", "/replace"}, ImportRequest{{"a.csv", "C:\\录制 二.csv"}, true}},
        {{"/import", "-Replace", "a.csv"}, ImportRequest{{"a.csv"}, true}},
    };
    for (const auto& c : cases) EXPECT_EQ(readCommandLine(c.arguments), c.expected) << shown(c.arguments);

    // Each of these is refused: too few or too many export arguments, an empty name or file, an
    // import with no file, a doubled /replace, an unknown switch, and an empty file name.
    const std::vector<std::string> bad[] = {
        {"/export"}, {"/export", "a"}, {"/export", "", "b"}, {"/export", "a", ""}, {"/export", "a", "b", "c"},
        {"/import"}, {"/import", "/replace"}, {"/import", "a", "/replace", "/replace"}, {"/import", "a", "/x"},
        {"/import", "a", ""},
    };
    for (const auto& arguments : bad)
        EXPECT_TRUE(std::holds_alternative<UsageError>(readCommandLine(arguments))) << shown(arguments);
}

}  // namespace
}  // namespace vorsk
