// The text form of a recording: what the writer writes, that every way a person may save it again
// reads back to the same events, and that every damaged text is refused naming its first bad line.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "common/text_codec.h"
#include "exchange/recording_text.h"
#include "exchange/recording_text_columns.h"
#include "recordings/recording_files.h"
#include "storage/record_file.h"
#include "storage/record_table.h"
#include "support/utf16_bytes.h"

namespace vorsk {
namespace {

// The reader's whole answer, to check in one expression.
struct TextRead {
    // Whatever events the reader left behind; every refusal below expects this to be empty.
    EventList events;
    Status status;
};
// Runs the reader once on the bytes, with default limits unless a test passes its own.
TextRead readText(std::string_view bytes, const RecordingTextLimits& limits = {}) {
    TextRead read;
    read.status = readRecordingText(bytes, read.events, limits);
    return read;
}

using namespace std::string_literals;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
// The UTF-8 byte order mark, which the writer puts first.
constexpr std::string_view kMark = "\xEF\xBB\xBF";
// The format line with version 1, then the header of 11 columns. These are the source and event
// type as text, x, y, scroll, the key name, and the wait in milliseconds. They are followed by the
// source code, type code, key code and mouseData, and every body line has these 11 in this order.
constexpr std::string_view kHeadLines =
    "Vorsk 录制文件,1\r\n"
    "来源,事件类型,横坐标,纵坐标,滚动距离,按键键名,等待时间（毫秒）,来源代码,事件类型代码,键代码,mouseData\r\n";

// {id, source, type, x, y, scroll, key, wait, mouseData}: every type a hook reports, negative
// coordinates of a screen left of and above the main one, wheel turns both ways, side buttons by
// their mouseData, named and unnamed keys, and the ends of every 32-bit field.
const EventList& representativeRecording() {
    // Built once. Every id is 0, because the reader numbers events itself.
    static const EventList events{
        {0, 1, 512, -1920, -1080, 0, 0, 0, 0},
        {0, 1, 513, -5, 7, 0, 0, 16, 0},
        {0, 1, 514, -5, 7, 0, 0, 93, 0},
        {0, 1, 516, 300, 200, 0, 0, 1500, 0},
        {0, 1, 517, 300, 200, 0, 0, 1, 0},
        {0, 1, 519, 0, 0, 0, 0, 2, 0},
        {0, 1, 520, 0, 0, 0, 0, 3, 0},
        {0, 1, 522, 10, 20, 120, 0, 4, 7864320},
        {0, 1, 522, 10, 20, -120, 0, 5, -7864320},
        {0, 1, 523, 1, 1, 0, 0, 6, 0x20000},
        {0, 1, 524, 1, 1, 0, 0, 7, 0x20000},
        {0, 1, 523, 1, 1, 0, 0, 8, 0x10000},
        {0, 1, 524, 1, 1, 0, 0, 9, 0x10000},
        {0, 1, 523, 1, 1, 0, 0, 10, 0},
        {0, 1, 526, 1, 1, 0, 0, 11, -7864320},
        {0, 2, 256, 0, 0, 0, 65, 12, 0},
        {0, 2, 257, 0, 0, 0, 65, 13, 0},
        {0, 2, 260, 0, 0, 0, 18, 14, 0},
        {0, 2, 261, 0, 0, 0, 18, 15, 0},
        {0, 2, 256, 0, 0, 0, 20, 16, 0},   // "Caps Lock键": a space inside
        {0, 2, 256, 0, 0, 0, 3, 17, 0},    // "Break": shown without 键
        {0, 2, 256, 0, 0, 0, 123, 18, 0},  // F12
        {0, 2, 256, 0, 0, 0, 164, 19, 0},  // left Alt: no name
        {0, 2, 257, 0, 0, 0, 0x141, 20, 0},  // beyond a byte: no name
        {0, 1, 512, kMin, kMax, kMin, kMax, kMax, kMin},
        {0, 2, 257, kMax, kMin, kMax, kMin, kMin, kMax},
        {0, 1, 512, 0, 0, 0, -1, -250, 0},  // a negative wait, as the editor can store
    };
    return events;
}

EventList numbered(EventList events) {
    // Gives ids 1, 2, 3 and so on in list order, which is how the reader numbers the events it
    // reads.
    for (std::size_t i = 0; i < events.size(); ++i) events[i].id = static_cast<std::int64_t>(i) + 1;
    return events;
}

// A UTF-8 text with the mark, the format line and the header, then `lines` (each ended by CRLF).
std::string textWith(std::initializer_list<std::string_view> lines) {
    std::string text = std::string(kMark) + std::string(kHeadLines);
    for (const std::string_view line : lines) text.append(line).append("\r\n");
    return text;
}

using testing::utf16Bytes;

// Applies `change` to every line of `text`, whose lines all end in CRLF.
template <typename Change>
std::string everyLine(std::string_view text, Change change) {
    std::string out;
    // Each pass takes the text up to the next CRLF, hands it to change without the CRLF, and adds
    // the CRLF back. Anything after the last CRLF is dropped.
    for (std::size_t end; (end = text.find("\r\n")) != std::string_view::npos; text.remove_prefix(end + 2))
        out += change(std::string(text.substr(0, end))) + "\r\n";
    return out;
}

std::string replaced(std::string_view s, std::string_view from, std::string_view to) {
    std::string out;
    // Replaces every occurrence from left to right without overlap, then appends whatever follows
    // the last one.
    for (std::size_t at; (at = s.find(from)) != std::string_view::npos; s.remove_prefix(at + from.size()))
        out.append(s.substr(0, at)).append(to);
    return out.append(s);
}

// Drops the first three bytes, so the text must start with the mark.
std::string withoutMark(const std::string& text) { return text.substr(kMark.size()); }

TEST(RecordingText, WriterFormIsFixed) {
    // The stored id 9 is not written. The wheel row leaves its key name cell empty, while the key
    // press row writes code 65 by name before its codes.
    const EventList events{{9, 1, 522, -3, 4, -120, 0, 1500, -7864320}, {0, 2, 256, 0, 0, 0, 65, 16, 0}};
    EXPECT_EQ(writeRecordingText(events), std::string(kMark) + std::string(kHeadLines) +
                                              "鼠标,滚轮滚动,-3,4,-120,,1500,1,522,0,-7864320\r\n"
                                              "键盘,按下,0,0,0,A键,16,2,256,65,0\r\n");
    // An empty recording is just the mark and the two head lines.
    EXPECT_EQ(writeRecordingText({}), std::string(kMark) + std::string(kHeadLines));
}

TEST(RecordingText, RepresentativeRecordingComesBackWithIdsInOrder) {
    EventList events = representativeRecording();
    events[3].id = 77;  // stored ids do not matter: lines are numbered in order
    const TextRead result = readText(writeRecordingText(events));
    // On failure the line and reason are printed, which says more than the event comparison would.
    ASSERT_TRUE(result.status.ok()) << result.status.line() << ": " << result.status.detail();
    EXPECT_EQ(result.events, numbered(representativeRecording()));

    const TextRead empty = readText(writeRecordingText({}));
    EXPECT_TRUE(empty.status.ok()) << empty.status.detail();
    EXPECT_TRUE(empty.events.empty());
}

// Each case reformats the written text the way another editor or spreadsheet might save it. The
// cases cover other encodings with or without a mark, other separators, line ends, quoting,
// padding and blank lines. Every one must read back to the same numbered events.
TEST(RecordingText, EveryWayOfSavingItAgainReadsTheSame) {
    const std::string written = writeRecordingText(representativeRecording());
    const std::string bare = withoutMark(written);
    const auto marked = [](const std::string& text) { return std::string(kMark) + text; };
    // Turning each separator into quote, separator, quote and adding a quote at both ends wraps
    // every field, empty ones included.
    const auto quoteAll = [](const std::string& line) { return "\"" + replaced(line, ",", "\",\"") + "\""; };
    const auto tabs = [](const std::string& line) { return replaced(line, ",", "\t"); };
    struct Case { std::string name; std::string bytes; };
    const Case cases[] = {
        {"as written", written},
        {"UTF-8 without the mark", bare},
        {"UTF-16 LE (Excel's Unicode text, tab-separated)", utf16Bytes(everyLine(bare, tabs), false)},
        {"UTF-16 BE", utf16Bytes(bare, true)},
        {"GBK (Excel's CSV in a Chinese locale)", *utf8ToGbk(bare)},
        {"GBK, tab-separated", *utf8ToGbk(everyLine(bare, tabs))},
        {"semicolons", marked(everyLine(bare, [](const std::string& line) { return replaced(line, ",", ";"); }))},
        {"LF line ends", replaced(written, "\r\n", "\n")},
        {"no final line end", written.substr(0, written.size() - 2)},
        {"every field quoted", marked(everyLine(bare, quoteAll))},
        {"trailing separators", marked(everyLine(bare, [](const std::string& line) { return line + ",,,"; }))},
        {"spaces around fields",
         marked(everyLine(bare, [](const std::string& line) { return " " + replaced(line, ",", " , ") + " "; }))},
        {"blank lines between and after", marked(everyLine(bare, [](const std::string& line) {
             // After each mouse-move line this adds two empty lines, a line of separators only and
             // a line of two spaces. The reader must skip all of them, along with the two empty
             // lines appended at the end.
             return line.starts_with("鼠标,移动") ? line + "\r\n\r\n,,,\r\n  " : line;
         })) + "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        const TextRead result = readText(c.bytes);
        EXPECT_TRUE(result.status.ok()) << c.name << ": line " << result.status.line() << ": " << result.status.detail();
        EXPECT_EQ(result.events, numbered(representativeRecording())) << c.name;
    }
}

// Each line is read as the only body line, so every expected event carries id 1.
TEST(RecordingText, LenientCellsThatStillMeanTheSame) {
    struct Case { std::string_view line; RecordedEvent event; };
    const Case cases[] = {
        {",,1,2,0,,16,1,513,0,0", {1, 1, 513, 1, 2, 0, 0, 16, 0}},              // readable cells left empty
        {"键盘,按下,0,0,0,a键,0,2,256,65,0", {1, 2, 256, 0, 0, 0, 65, 0, 0}},  // a name the key box accepts
        {"键盘,按下,0,0,0,~,0,2,256,192,0", {1, 2, 256, 0, 0, 0, 192, 0, 0}},
        {"鼠标,移动,+5,-0,007,,+16,01,0512,0,-0", {1, 1, 512, 5, 0, 7, 0, 16, 0}},  // signs, leading zeros
        {"\"鼠标\",\"移动\",\"1\",\"2\",\"0\",\"\",\"3\",\"1\",\"512\",\"0\",\"0\"", {1, 1, 512, 1, 2, 0, 0, 3, 0}},
    };
    for (const Case& c : cases) {
        const TextRead result = readText(textWith({c.line}));
        EXPECT_TRUE(result.status.ok()) << c.line << ": " << result.status.detail();
        EXPECT_EQ(result.events, EventList{c.event}) << c.line;
    }
    // The first line and the header may be quoted and padded as Excel pads them.
    const std::string padded = "\"Vorsk 录制文件\",\"1\",,,,,,,,,\r\n" +
                               std::string(kHeadLines.substr(kHeadLines.find('\n') + 1, kHeadLines.size())) +
                               "鼠标,移动,1,2,0,,3,1,512,0,0,,\r\n";
    const TextRead result = readText(padded);
    EXPECT_TRUE(result.status.ok()) << result.status.detail();
    EXPECT_EQ(result.events.size(), 1u);
}

// Each case names the line the reader reports, which is 0 when the fault lies in the whole file,
// and the exact reason. No events come back from any of them.
TEST(RecordingText, DamagedTextsAreRefusedAtTheirFirstBadLine) {
    const std::string good = "鼠标,左键按下,100,200,0,,16,1,513,0,0";
    const std::string header = std::string(kHeadLines.substr(kHeadLines.find('\n') + 1));
    // One mebibyte of digits on a line of its own, far past the 4096-byte line limit the reader
    // uses by default.
    const std::string wideLine(1 << 20, '7');
    struct Case { std::string name; std::string bytes; std::size_t line; std::string reason; };
    const Case cases[] = {
        // The whole file.
        {"empty file", "", 0, "文件是空的"},
        {"only the mark", std::string(kMark), 0, "文件是空的"},
        {"only a UTF-16 mark", "\xFF\xFE", 0, "文件是空的"},
        // The first line and the header.
        {"another program's CSV", "name,value\r\na,1\r\n", 1, "不是 Vorsk 录制文件"},
        {"first line misspelt", "Vorsk 录制,1\r\n" + header, 1, "不是 Vorsk 录制文件"},
        {"blank first line", "\r\n" + std::string(kHeadLines), 1, "不是 Vorsk 录制文件"},
        {"no version", "Vorsk 录制文件\r\n" + header, 1, "缺少版本号"},
        {"newer version", "Vorsk 录制文件,2\r\n" + header, 1, "版本 2 不受支持（本程序读版本 1）"},
        {"version not a number", "Vorsk 录制文件,1.0\r\n" + header, 1, "版本号不是整数"},
        {"something after the version", "Vorsk 录制文件,1,x\r\n" + header, 1, "第 3 列多余"},
        {"no header", "Vorsk 录制文件,1\r\n", 2, "缺少表头"},
        {"header column renamed", "Vorsk 录制文件,1\r\n" + replaced(header, "横坐标", "X"), 2, "表头第 3 列应为“横坐标”"},
        {"header column missing", "Vorsk 录制文件,1\r\n" + header.substr(0, header.find(",mouseData")) + "\r\n", 2,
         "表头第 11 列应为“mouseData”"},
        {"header column added", "Vorsk 录制文件,1\r\n" + header.substr(0, header.size() - 2) + ",备注\r\n", 2,
         "表头第 12 列多余"},
        // Columns.
        {"a missing column", textWith({good, "鼠标,左键按下,100,200,0,,16,1,513,0"}), 4, "只有 10 列，应为 11 列"},
        {"an extra column", textWith({good + ",备注"}), 3, "第 12 列多余"},
        {"an empty line's worth", textWith({"鼠标"}), 3, "只有 1 列，应为 11 列"},
        // Numbers.
        {"not a number", textWith({"鼠标,左键按下,abc,200,0,,16,1,513,0,0"}), 3, "第 3 列“横坐标”不是整数"},
        {"a decimal wait", textWith({"鼠标,左键按下,1,2,0,,1.5,1,513,0,0"}), 3, "第 7 列“等待时间（毫秒）”不是整数"},
        {"full-width digits", textWith({"鼠标,左键按下,１,2,0,,1,1,513,0,0"}), 3, "第 3 列“横坐标”不是整数"},
        {"a lone sign", textWith({"鼠标,左键按下,1,-,0,,1,1,513,0,0"}), 3, "第 4 列“纵坐标”不是整数"},
        {"an empty number", textWith({"鼠标,左键按下,1,,0,,1,1,513,0,0"}), 3, "第 4 列“纵坐标”是空的"},
        {"above the range", textWith({"鼠标,左键按下,2147483648,0,0,,1,1,513,0,0"}), 3,
         "第 3 列“横坐标”超出范围（-2147483648 到 2147483647）"},
        {"below the range", textWith({"鼠标,左键按下,0,0,0,,1,1,513,0,-2147483649"}), 3,
         "第 11 列“mouseData”超出范围（-2147483648 到 2147483647）"},
        {"a source that is neither", textWith({"鼠标,左键按下,0,0,0,,1,3,513,0,0"}), 3, "第 8 列“来源代码”应为 1（鼠标）或 2（键盘）"},
        {"an unknown mouse type", textWith({",,0,0,0,,1,1,999,0,0"}), 3, "第 9 列“事件类型代码”：999 不是鼠标的事件类型"},
        {"a mouse type for the keyboard", textWith({",,0,0,0,,1,2,513,65,0"}), 3, "第 9 列“事件类型代码”：513 不是键盘的事件类型"},
        // Readable cells that disagree with the codes.
        {"source text", textWith({"键盘,左键按下,0,0,0,,1,1,513,0,0"}), 3, "第 1 列“来源”与代码不符，应为“鼠标”"},
        {"type text", textWith({"鼠标,左键弹起,0,0,0,,1,1,513,0,0"}), 3, "第 2 列“事件类型”与代码不符，应为“左键按下”"},
        {"side button by its mouseData", textWith({"鼠标,上侧键按下,0,0,0,,1,1,523,0,65536"}), 3,
         "第 2 列“事件类型”与代码不符，应为“下侧键按下”"},
        {"key name", textWith({"键盘,按下,0,0,0,B键,1,2,256,65,0"}), 3, "第 6 列“按键键名”与代码不符，应为“A键”"},
        {"key name for no key", textWith({"鼠标,移动,0,0,0,A键,1,1,512,0,0"}), 3, "第 6 列“按键键名”与代码不符，应为空"},
        // Line syntax and encoding.
        {"unclosed quote", textWith({good, "鼠标,\"左键按下,1,2,0,,1,1,513,0,0"}), 4, "第 2 列的引号没有配对"},
        {"text after a quote", textWith({"鼠标,\"左键\"按下,1,2,0,,1,1,513,0,0"}), 3, "第 2 列的右引号后面还有字符"},
        {"a lone CR inside a line", textWith({good, "鼠标,左键按下,1\r2,0,,1,1,513,0,0"}), 4, "含有单独的回车符（CR）"},
        {"CR line ends", replaced(textWith({good}), "\n", ""), 1, "含有单独的回车符（CR）"},
        {"a line of a megabyte", textWith({good, wideLine}), 4, "这一行超过 4096 字节"},
        {"a megabyte of separators", textWith({good + std::string(1 << 20, ',')}), 3, "这一行超过 4096 字节"},
        {"bytes neither UTF-8 nor GBK", withoutMark(textWith({good, "\xFF"})), 4, "含有无效的字节（既不是 UTF-8 也不是 GBK）"},
        {"invalid UTF-8 after its mark", textWith({good, good + "\xC0\xAF"}), 4, "含有无效的 UTF-8 字节"},
        {"a lone UTF-16 surrogate", utf16Bytes(withoutMark(textWith({good})), false) + "\x00\xDC"s, 4,
         "含有无效的 UTF-16 字符"},
        {"a bad line before invalid bytes", withoutMark(textWith({"鼠标,移动,x,0,0,,1,1,512,0,0", "\xFF"})), 3,
         "第 3 列“横坐标”不是整数"},
        {"a bad header before invalid UTF-8", "\xEF\xBB\xBFVorsk 录制文件,1\r\n来源\r\n\xFF", 2, "表头第 2 列应为“事件类型”"},
        {"invalid bytes on the first line", "Vorsk \xFF,1\r\n" + header, 1, "含有无效的字节（既不是 UTF-8 也不是 GBK）"},
        {"a bad GBK line before invalid GBK",
         *utf8ToGbk(withoutMark(textWith({"键盘,移动,0,0,0,,1,1,512,0,0"}))) + "\xFF", 3,
         "第 1 列“来源”与代码不符，应为“鼠标”"},
    };
    // The last cases show that a bad line or header met before a later encoding fault is the one
    // reported, at its own line number.
    for (const Case& c : cases) {
        const TextRead result = readText(c.bytes);
        EXPECT_EQ(result.status.line(), c.line) << c.name;
        EXPECT_EQ(result.status.detail(), c.reason) << c.name;
        EXPECT_TRUE(result.events.empty()) << c.name;
    }
}

TEST(RecordingText, LimitsAreRefusedClearly) {
    const std::string two = textWith({"鼠标,移动,1,2,0,,3,1,512,0,0", "鼠标,移动,1,2,0,,3,1,512,0,0"});
    struct Case { std::string name; RecordingTextLimits limits; std::size_t line; std::string reason; };
    const Case cases[] = {
        {"too many events", {.maxEvents = 1}, 4, "事件超过 1 个"},
        {"too many bytes", {.maxBytes = 100}, 0, "文件超过 100 字节"},
        {"a line too long", {.maxLineBytes = 30}, 2, "这一行超过 30 字节"},
    };
    for (const Case& c : cases) {
        const TextRead result = readText(two, c.limits);
        EXPECT_EQ(result.status.line(), c.line) << c.name;
        EXPECT_EQ(result.status.detail(), c.reason) << c.name;
        EXPECT_TRUE(result.events.empty()) << c.name;
    }
    // Limits equal to the text's own size and event count still pass, so each limit allows its own
    // value.
    const TextRead exact = readText(two, {.maxBytes = two.size(), .maxEvents = 2});
    EXPECT_EQ(exact.events.size(), 2u) << exact.status.detail();

    // A megabyte of digits where the line limit lets it through: still one linear pass.
    const std::string digits = textWith({"鼠标,移动,0,0," + std::string(1 << 20, '9') + ",,1,1,512,0,0"});
    // With a 2 MiB line limit, the mebibyte of nines in the scroll column gets through. The number
    // is then refused as out of range rather than as a long line.
    const TextRead huge = readText(digits, {.maxLineBytes = 2 << 20});
    EXPECT_EQ(huge.status.line(), 3u);
    EXPECT_EQ(huge.status.detail(), "第 5 列“滚动距离”超出范围（-2147483648 到 2147483647）");
}

// The head plus kMaxRecordingEvents records fits in kMaxFileBytes, and one more record would not.
// The text reader's event limit is therefore the most a recording file can hold.
TEST(RecordingText, TheEventLimitIsWhatARecordingFileHolds) {
    const auto table = RecordTable::fromDefs(kRecordingSchema);
    ASSERT_TRUE(table.has_value());
    const std::size_t head = encodeRecordFileHead(*table).size();
    EXPECT_LE(head + kMaxRecordingEvents * table->recordSize(), record_format::kMaxFileBytes);
    EXPECT_GT(head + (kMaxRecordingEvents + 1) * table->recordSize(), record_format::kMaxFileBytes);
}

TEST(RecordingText, AMillionLinesImportAndAFaultAfterThemIsFound) {
    constexpr std::size_t kLines = 1'000'000;
    // Events as the reader should return them, apart from their ids, which the check loop fills
    // in.
    const RecordedEvent move{0, 1, 512, -1920, 1080, 0, 0, 16, 0}, press{0, 2, 256, 0, 0, 0, 65, 1, 0};
    std::string text = std::string(kMark) + std::string(kHeadLines);
    // Half a million pairs of a mouse move and a key press, one line each.
    for (std::size_t i = 0; i < kLines / 2; ++i)
        text += "鼠标,移动,-1920,1080,0,,16,1,512,0,0\r\n键盘,按下,0,0,0,A键,1,2,256,65,0\r\n";

    const TextRead result = readText(text);
    ASSERT_TRUE(result.status.ok()) << result.status.line() << ": " << result.status.detail();
    ASSERT_EQ(result.events.size(), kLines);
    std::size_t wrong = 0;  // counted, not asserted one by one: a failure would print a million lines
    for (std::size_t i = 0; i < kLines; ++i) {
        RecordedEvent expected = i % 2 == 0 ? move : press;
        expected.id = static_cast<std::int64_t>(i) + 1;
        // The bool from the comparison adds 0 or 1.
        wrong += result.events[i] != expected;
    }
    EXPECT_EQ(wrong, 0u);

    // The faulty line follows the format line, the header and a million events, so it is line
    // kLines + 3, that is 1000003.
    text += "鼠标,移动,0,0,0,,1,1,512,0,x\r\n";
    const TextRead refused = readText(text);
    EXPECT_EQ(refused.status.line(), kLines + 3);
    EXPECT_EQ(refused.status.detail(), "第 11 列“mouseData”不是整数");
    // Even after a million good lines, a refusal returns no events.
    EXPECT_TRUE(refused.events.empty());
}

// isExchangeableEvent tells whether an event survives a write and a read. An unknown source, a
// missing type, a mouse type on the keyboard or a double click is written anyway but refused when
// read.
TEST(RecordingText, EventsThatCannotComeBackAreTold) {
    struct Case { RecordedEvent event; bool exchangeable; };
    const Case cases[] = {
        {{0, 1, 512, 0, 0, 0, 0, 0, 0}, true},
        {{0, 2, 261, 0, 0, 0, 0, 0, 0}, true},
        {{0, -1, 0, 0, 0, 0, 0, 0, 0}, false},  // a new row saved with nothing chosen
        {{0, 1, -1, 0, 0, 0, 0, 0, 0}, false},  // the mouse with no type chosen
        {{0, 2, 512, 0, 0, 0, 0, 0, 0}, false},
        {{0, 1, 515, 0, 0, 0, 0, 0, 0}, false},  // a double click: never from a hook
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isExchangeableEvent(c.event), c.exchangeable) << c.event.source << "/" << c.event.eventType;
        // Written as it is; read back, exactly the others come back.
        const TextRead result = readText(writeRecordingText(EventList{c.event}));
        EXPECT_EQ(result.status.ok(), c.exchangeable) << result.status.detail();
        if (!c.exchangeable) {
            EXPECT_EQ(result.status.line(), 3u);
        }
    }
}

}  // namespace
}  // namespace vorsk
