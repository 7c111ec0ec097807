/*
 * Checks that file bytes are classified by content as text, database or foreign, whatever their
 * encoding or mark. It also checks that a recording name is taken from a path and that a total
 * wait becomes whole seconds. A helper builds UTF-16 input with a byte-order mark, so detection is
 * tried in both byte orders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text_codec.h"
#include "exchange/exchange_texts.h"
#include "exchange/recording_text.h"

namespace vorsk {
namespace {

// Writes the mark for the chosen order, then each UTF-16 unit as two bytes. For example, unit
// 0x1234 becomes 12 34 in big-endian and 34 12 in little-endian.
std::string utf16(std::string_view utf8, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : utf8ToUtf16(utf8)) {
        const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return bytes;
}

TEST(ExchangeTexts, DetectsTheKindByContent) {
    const std::string firstLine = "Vorsk 录制文件,1\r\n来源";
    const struct {
        std::string bytes;
        RecordingFileKind kind;
        const char* what;
    } cases[] = {
        {writeRecordingText({}), RecordingFileKind::text, "as written"},
        {firstLine, RecordingFileKind::text, "UTF-8 without a mark"},
        {"\xEF\xBB\xBF" + firstLine, RecordingFileKind::text, "UTF-8 mark"},
        {utf16("Vorsk 录制文件\t1\r\n", false), RecordingFileKind::text, "UTF-16 LE"},
        {utf16("Vorsk 录制文件\t1\r\n", true), RecordingFileKind::text, "UTF-16 BE"},
        {*utf8ToGbk("Vorsk 录制文件,1\r\n"), RecordingFileKind::text, "GBK from Excel"},
        {"\"Vorsk 录制文件\",1\r\n", RecordingFileKind::text, "quoted"},
        {"  Vorsk 录制文件;1\n", RecordingFileKind::text, "spaces, semicolons"},
        {"Vorsk 录制文件,7\r\n", RecordingFileKind::text, "a later version: the reader refuses it"},
        {std::string("VORSKEDB\x01\0\0\0", 12), RecordingFileKind::database, "record file magic"},
        {"VORSKEDB", RecordingFileKind::database, "magic alone: the reader judges the rest"},
        {"", RecordingFileKind::foreign, "empty"},
        {"\xEF\xBB\xBF", RecordingFileKind::foreign, "only a mark"},
        {"Vorsk 录制\r\n", RecordingFileKind::foreign, "cut name"},
        {"来源,事件类型\r\n", RecordingFileKind::foreign, "header without the format line"},
        {"vorskedb", RecordingFileKind::foreign, "magic in the wrong case"},
        {"MZ\x90\x00", RecordingFileKind::foreign, "a program"},
        {"\xFF\xFE", RecordingFileKind::foreign, "UTF-16 mark alone"},
    };
    // A later version still counts as text, since detection only recognises the format line and
    // leaves refusing the version to the reader.
    for (const auto& c : cases) EXPECT_EQ(detectRecordingFileKind(c.bytes), c.kind) << c.what;
}

TEST(ExchangeTexts, RecordingNameFromFileName) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\Users\\李\\桌面\\我的录制.csv", "我的录制"},
        {"D:/share/a.EDB", "a"},
        {"a.b.csv", "a.b"},
        {"plain", "plain"},
        {"dir.x\\noext", "noext"},
        {".csv", ".csv"},
        {"name.", "name"},
        {"\\\\server\\share\\录制20240305.txt", "录制20240305"},
    };
    // Only the last extension is dropped, so "a.b.csv" gives "a.b", while a name that is nothing
    // but an extension, ".csv", stays whole.
    for (const auto& c : cases) EXPECT_EQ(recordingNameFromFileName(c.path), c.name) << c.path;
}

// The last case sums 2147483647 twice to 4294967294 ms, which is past the int32 range. The sum
// must be kept wider, and 4294967294 / 1000 truncates to 4294967.
TEST(ExchangeTexts, DurationIsTheSumOfWaitsCutTowardZero) {
    const struct {
        std::vector<std::int32_t> waits;
        const char* text;
    } cases[] = {
        {{}, "0秒"},
        {{999}, "0秒"},
        {{500, 500}, "1秒"},
        {{1999}, "1秒"},
        {{12000, 345}, "12秒"},
        {{-1500}, "-1秒"},          // cut toward zero, not down
        {{3000, -500}, "2秒"},
        {{2147483647, 2147483647}, "4294967秒"},  // no overflow
    };
    for (const auto& c : cases) {
        EventList events;
        // The designated initializer leaves every other field zero, so only the waits affect the
        // duration.
        for (auto w : c.waits) events.push_back(RecordedEvent{.waitMs = w});
        EXPECT_EQ(waitDurationText(events), c.text) << events.size();
    }
}

TEST(ExchangeTexts, FileNameOfAPath) {
    // Both backslash and forward slash separate parts, and the last one of either kind wins.
    EXPECT_EQ(fileNameOf("C:\\x\\y/z.csv"), "z.csv");
    EXPECT_EQ(fileNameOf("z.csv"), "z.csv");
}

}  // namespace
}  // namespace vorsk
