#include "storage/failure_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace vorsk {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// One failure is one line, whatever its texts hold: the system's messages end in CRLF and some
// span several lines.
TEST(FailureLog, EachFailureIsOneLine) {
    struct Case {
        std::string_view where, reason, line;
    };
    const Case cases[] = {
        {"skin", "LoadLibraryW: %1 不是有效的 Win32 应用程序。\r\n", "2026-12-13 08:21:09 skin: LoadLibraryW: %1 不是有效的 Win32 应用程序。\r\n"},
        {"recorder", "3 events\tdropped\n\nno memory", "2026-12-13 08:21:09 recorder: 3 events dropped no memory\r\n"},
        {"re\r\nplay", "", "2026-12-13 08:21:09 re play: \r\n"},
        {"", "  leading and trailing  ", "2026-12-13 08:21:09 : leading and trailing\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(failureLogLine("2026-12-13 08:21:09", c.where, c.reason), c.line) << c.reason;
}

// No log until the first failure; then lines are appended, and at the limit the log becomes
// "<log>.1", replacing an older one, and a new log holds the line that did not fit.
TEST(FailureLog, IsMadeAtTheFirstLineAndRotatesAtTheLimit) {
    TempDir dir;
    const std::string log = dir.file("Vorsk.log");
    EXPECT_TRUE(lastFailureLines(log, 5).empty());
    EXPECT_FALSE(std::filesystem::exists(log));

    appendFailureLine(log, "first\r\n");
    appendFailureLine(log, "second\r\n");
    EXPECT_EQ(readBytes(log), "first\r\nsecond\r\n");

    writeBytes(log + ".1", "older\r\n");
    const std::string filler(kFailureLogLimit - 8, 'x');
    writeBytes(log, filler + "\r\n");  // 2 bytes under the limit: "third\r\n" does not fit
    appendFailureLine(log, "third\r\n");
    EXPECT_EQ(readBytes(log), "third\r\n");
    EXPECT_EQ(readBytes(log + ".1"), filler + "\r\n");

    // A line that fits exactly stays in the log.
    writeBytes(log, std::string(kFailureLogLimit - 7, 'y'));
    appendFailureLine(log, "fourth\r");
    EXPECT_EQ(std::filesystem::file_size(log), kFailureLogLimit);
}

TEST(FailureLog, LastLinesAreTheNewestOldestFirst) {
    TempDir dir;
    const std::string log = dir.file("Vorsk.log");
    writeBytes(log, "a\r\nb\r\n\r\nc\r\nd");  // a torn last line still counts
    EXPECT_EQ(lastFailureLines(log, 2), (std::vector<std::string>{"c", "d"}));
    EXPECT_EQ(lastFailureLines(log, 10), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(lastFailureLines(log, 0).empty());
}

// An unwritable log is let be: no throw, no file elsewhere.
TEST(FailureLog, AnUnwritableLogIsNoError) {
    TempDir dir;
    const std::string log = dir.file("missing-dir/Vorsk.log");
    appendFailureLine(log, "lost\r\n");
    EXPECT_FALSE(std::filesystem::exists(log));
    std::filesystem::create_directory(dir.file("Vorsk.log"));  // a directory in the log's place
    appendFailureLine(dir.file("Vorsk.log"), "lost\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("Vorsk.log")));
}

}  // namespace
}  // namespace vorsk
