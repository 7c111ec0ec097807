// The command line's exit codes: their numbers are what scripts and the Task Scheduler see, the
// usage names each, and how a replay or an export or import ended maps onto them.
#include "shell/exit_code.h"

#include <gtest/gtest.h>

#include <string>

namespace vorsk {
namespace {

TEST(ExitCode, NumbersAreFixedAndTheUsageNamesEach) {
    struct Case {
        ExitCode code;
        int value;
    };
    const Case cases[] = {
        {ExitCode::done, 0},     {ExitCode::badUsage, 1}, {ExitCode::noSuchRecording, 2}, {ExitCode::busy, 3},
        {ExitCode::fileRefused, 4}, {ExitCode::stopped, 5}, {ExitCode::undelivered, 6},
    };
    const std::string usage = usageText();
    for (const auto& c : cases) {
        EXPECT_EQ(exitCodeValue(c.code), c.value);
        EXPECT_NE(usage.find("  " + std::to_string(c.value) + " "), std::string::npos) << c.value;
        // Every failure has a message of its own; success says nothing.
        EXPECT_EQ(exitCodeMessage(c.code).empty(), c.code == ExitCode::done) << c.value;
    }
    for (const char* form : {"/play", "/count", "/endless", "/random", "/speed", "/export", "/import", "/replace", "/?"})
        EXPECT_NE(usage.find(form), std::string::npos) << form;
}

// Exit 2 is for a name the index does not list; a listed recording that cannot be read or
// written is a file refused.
TEST(ExitCode, OnlyAnUnlistedNameIsNoSuchRecording) {
    EXPECT_EQ(exitCodeOf(Status()), ExitCode::done);
    EXPECT_EQ(exitCodeOf(Status(StatusCode::notListed, "x")), ExitCode::noSuchRecording);
    for (const StatusCode refused : {StatusCode::notFound, StatusCode::damaged, StatusCode::declined, StatusCode::writeFailed})
        EXPECT_EQ(exitCodeOf(Status(refused)), ExitCode::fileRefused) << statusCodeName(refused);
}

}  // namespace
}  // namespace vorsk
