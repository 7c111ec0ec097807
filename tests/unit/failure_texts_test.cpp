/*
 * Checks the exact user-facing texts for failed imports, exports, saves, unknown recording names
 * and unusable file names. Each case hands a Status or a NameProblem to its text function and
 * compares the whole string. Any change to wording, punctuation or to which part of the status a
 * message uses shows up here.
 */
#include "recordings/failure_texts.h"
#include "shared/status_assertions.h"

#include <gtest/gtest.h>

namespace vorsk {
namespace {

// Every failure an import can meet, as the user reads it.
TEST(FailureTexts, ImportMessagesNameTheFileTheLineAndTheReason) {
    // Each row pairs a status with its full message. A line number given to a badText status
    // appears as "第 7 行" after the file name, and without one the reason follows the file name
    // directly.
    const struct {
        Status status;
        const char* message;
    } cases[] = {
        {Status(StatusCode::notFound, "C:\\x\\a.csv"), "导入失败：a.csv：找不到文件"},
        {Status(StatusCode::locked), "导入失败：a.csv：文件被其他程序占用"},
        {Status(StatusCode::unreadable), "导入失败：a.csv：无法读取文件"},
        {Status(StatusCode::tooLarge), "导入失败：a.csv：文件超过 1024 MB"},
        {Status(StatusCode::damaged), "导入失败：a.csv：录制文件已损坏"},
        {Status(StatusCode::newerVersion), "导入失败：a.csv：录制文件来自更新版本的程序"},
        {Status(StatusCode::foreignFields), "导入失败：a.csv：不是录制文件（字段不符）"},
        {Status(StatusCode::foreignContent), "导入失败：a.csv：不是 Vorsk 录制文件"},
        {Status(StatusCode::noExtension), "导入失败：a.csv：录制文件没有扩展名，请改名为 .EDB 后再导入"},
        {Status(StatusCode::badText, {}, "只有 3 列，应为 11 列", 7), "导入失败：a.csv，第 7 行：只有 3 列，应为 11 列"},
        {Status(StatusCode::badText, {}, "文件是空的"), "导入失败：a.csv：文件是空的"},
        {Status(StatusCode::badName, "CON", "文件名是系统保留的设备名，不能用作录制名称"),
         "导入失败：a.csv：文件名是系统保留的设备名，不能用作录制名称"},
        {Status(StatusCode::declined, "a"), "导入失败：a.csv：已存在同名录制（加 /replace 可替换）"},
    };
    // Streaming c.status into the failure output needs an output operator for Status.
    for (const auto& c : cases) EXPECT_EQ(importFailureMessage("a.csv", c.status), c.message) << c.status;
    EXPECT_EQ(importSaveFailureMessage("a.csv"), "导入失败：a.csv：保存文件失败");
}

TEST(FailureTexts, TheOtherMessages) {
    EXPECT_EQ(kSaveFailedText, "保存文件失败");
    EXPECT_EQ(exportFailureMessage("a.csv"), "导出失败：a.csv");
    EXPECT_EQ(notListedMessage("没有这个"), "没有名为“没有这个”的录制");
    const struct {
        NameProblem problem;
        const char* text;
    } names[] = {
        {NameProblem::none, ""},
        {NameProblem::tooLong, "文件名超过 50 个字节，不能用作录制名称"},
        {NameProblem::forbiddenCharacter, "文件名含有录制名称不能用的字符"},
        {NameProblem::reservedDevice, "文件名是系统保留的设备名，不能用作录制名称"},
        {NameProblem::notGbk, "文件名含有 GBK 无法表示的字符，不能用作录制名称"},
    };
    // NameProblem::none must give empty text, so an empty result marks a name with no problem.
    for (const auto& n : names) EXPECT_EQ(nameProblemText(n.problem), n.text) << n.text;
}

}  // namespace
}  // namespace vorsk
