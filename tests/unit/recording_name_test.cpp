/*
 * Checks the rules for a recording's name. checkRecordingName returns one NameProblem for a name
 * over 50 GBK bytes, a character a file name cannot hold, a reserved device name, or text GBK
 * cannot encode. defaultRecordingName builds a name from a date and time. fitToGbkLimit trims what
 * an edit box would hold so its GBK byte count stays within a limit, and tells where the caret
 * goes.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/text_codec.h"
#include "recordings/recording_name.h"

namespace vorsk {
namespace {

TEST(RecordingName, AcceptedAndRefusedNames) {
    const struct {
        std::string name;
        NameProblem problem;
    } cases[] = {
        {"", NameProblem::none},
        {"录制20240305090703", NameProblem::none},
        {"a.b", NameProblem::none},
        {"..", NameProblem::none},  // becomes "...EDB" inside config
        {" 前后有空格 ", NameProblem::none},
        {"CONSOLE", NameProblem::none},
        {"COM10", NameProblem::none},
        {"xCON", NameProblem::none},
        {"CON_1", NameProblem::none},
        {std::string(50, 'a'), NameProblem::none},
        {std::string(51, 'a'), NameProblem::tooLong},
        {"..\\..\\evil", NameProblem::forbiddenCharacter},
        {"../evil", NameProblem::forbiddenCharacter},
        {"C:evil", NameProblem::forbiddenCharacter},
        {"a*b", NameProblem::forbiddenCharacter},
        {"a?b", NameProblem::forbiddenCharacter},
        {"a\"b", NameProblem::forbiddenCharacter},
        {"a<b", NameProblem::forbiddenCharacter},
        {"a>b", NameProblem::forbiddenCharacter},
        {"a|b", NameProblem::forbiddenCharacter},
        {"tab\there", NameProblem::forbiddenCharacter},
        {std::string("nul\0byte", 8), NameProblem::forbiddenCharacter},
        {"del\x7F", NameProblem::forbiddenCharacter},
        {"CON", NameProblem::reservedDevice},
        {"con", NameProblem::reservedDevice},
        {"Prn.txt", NameProblem::reservedDevice},
        {"AUX  ", NameProblem::reservedDevice},
        {"nul .x", NameProblem::reservedDevice},
        {"COM1", NameProblem::reservedDevice},
        {"com9.", NameProblem::reservedDevice},
        {"LPT5", NameProblem::reservedDevice},
        {"lpt0", NameProblem::reservedDevice},
        {"CONIN$", NameProblem::reservedDevice},
        {"conout$.log", NameProblem::reservedDevice},
        {"emoji😀", NameProblem::notGbk},
        {"한국어", NameProblem::notGbk},
        {"\xFF\xFE", NameProblem::notGbk},
    };
    // Device names are refused as the whole name, in any case, before a dot or trailing spaces
    // ("Prn.txt", "AUX  "). Longer words that begin or end with one ("CONSOLE", "xCON", "COM10")
    // pass. Separators, a colon and control characters such as tab, NUL and DEL are refused as
    // forbidden characters.
    for (const auto& c : cases) EXPECT_EQ(checkRecordingName(c.name), c.problem) << c.name;
}

TEST(RecordingName, LimitCountsGbkBytes) {
    // 25 Chinese characters are 50 GBK bytes (75 UTF-8 bytes); one more is too long.
    std::string name;
    for (int i = 0; i < 25; ++i) name += "录";
    EXPECT_EQ(checkRecordingName(name), NameProblem::none);
    // The extra ASCII letter adds one byte, making 51, which is over the limit.
    EXPECT_EQ(checkRecordingName(name + "a"), NameProblem::tooLong);
}

TEST(RecordingName, DefaultNameIsRecordingAndFourteenDigits) {
    // Each field is zero-padded: month 3 becomes 03 and day 5 becomes 05, while hour 21 stays in
    // 24-hour form.
    EXPECT_EQ(defaultRecordingName({2024, 3, 5, 21, 7, 3}), "录制20240305210703");
    // The default name is 4 GBK bytes of Chinese plus 14 digits, 18 bytes in all, well within 50.
    EXPECT_EQ(checkRecordingName(defaultRecordingName({2024, 3, 5, 21, 7, 3})), NameProblem::none);
}

// Each case gives the text before and after an edit, the byte limit, and the expected text and
// caret, counted in UTF-16 units. In "pasted in the middle is cut", "XYZ" is inserted after "a"
// with only 2 bytes free, so "XY" stays and the caret sits after it at 3. When the text before the
// edit is already over the limit, that text is kept unchanged.
TEST(RecordingName, EditBoxKeepsWithinTheLimit) {
    const auto u = [](const char* s) { return utf8ToUtf16(s); };
    const struct {
        const char* what;
        std::u16string before, after;
        std::size_t limit;
        std::u16string text;
        std::size_t caret;
    } cases[] = {
        {"fits", u("ab"), u("abc"), 4, u("abc"), 3},
        {"typed past the end", u("abcd"), u("abcde"), 4, u("abcd"), 4},
        {"pasted in the middle is cut", u("ab"), u("aXYZb"), 4, u("aXYb"), 3},
        {"a double-byte character is never halved", u("abc"), u("abc录"), 4, u("abc"), 3},
        {"two-byte characters fill exactly", u(""), u("录制录"), 4, u("录制"), 2},
        {"replacing a selection", u("录制"), u("录abc"), 4, u("录ab"), 3},
        {"a surrogate pair is never split", u("a"), u("a😀b"), 4, u("a"), 1},
        {"nothing can be cut: the old text stays", u("abcd"), u("abcde"), 3, u("abcd"), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FittedText fitted = fitToGbkLimit(c.before, c.after, c.limit);
        EXPECT_EQ(utf16ToUtf8(fitted.text), utf16ToUtf8(c.text));
        EXPECT_EQ(fitted.caret, c.caret);
    }
    // ASCII counts 1 byte, 录 counts 2 and the emoji counts 4, even though the emoji has no GBK
    // form and is refused as notGbk above.
    EXPECT_EQ(gbkByteCount(u("a录😀")), 1u + 2u + 4u);
}

}  // namespace
}  // namespace vorsk
