// Telling the encodings of a text file apart, and naming the line of the first byte that is not text.
#include <gtest/gtest.h>

#include <string>

#include "common/text_codec.h"
#include "exchange/text_decoding.h"
#include "shared/status_assertions.h"
#include "support/utf16_bytes.h"

namespace vorsk {
namespace {

using namespace std::string_literals;

using testing::utf16Bytes;

TEST(TextDecoding, Utf8Validity) {
    struct Case { std::string bytes; std::size_t firstInvalid; };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"录制", 6},
        {"a\xF0\x9F\x98\x80", 5},     // four bytes, U+1F600
        {"\xF4\x8F\xBF\xBF", 4},      // U+10FFFF
        {"ab\x80", 2},                // lone continuation byte
        {"a\xC0\xAF", 1},             // overlong '/'
        {"\xE0\x80\xAF", 0},          // overlong, three bytes
        {"x\xED\xA0\x80", 1},         // a surrogate
        {"\xF4\x90\x80\x80", 0},      // above U+10FFFF
        {"录\xE5\xBD", 3},            // cut short at the end
        {"\xE5\xBD" "a", 0},          // cut short by an ASCII byte
        {"\xFF", 0},
        {"\xF8\x88\x80\x80\x80", 0},  // five-byte form
    };
    for (const Case& c : cases) EXPECT_EQ(firstInvalidUtf8(c.bytes), c.firstInvalid) << ::testing::PrintToString(c.bytes);
}

TEST(TextDecoding, GbkValidity) {
    struct Case { std::string bytes; std::size_t firstInvalid; };
    const Case cases[] = {
        {"", 0},
        {"a,b", 3},
        {"\xCA\xF3\xB1\xEA", 4},  // 鼠标
        {"\xD4\x5A", 2},          // a trail byte in the ASCII letter range
        {"\x81\x40\xFE\xFE", 4},  // the corners of the double-byte range
        {"ab\x80", 2},
        {"\xFF", 0},
        {"a\xCA", 1},             // lead byte at the end
        {"\xCA\x0A", 0},          // a line feed is never a trail byte
        {"\xCA\x7F", 0},
        {"\xCA\xFF", 0},
        {"\xCA\x3F", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(firstInvalidGbk(c.bytes), c.firstInvalid) << ::testing::PrintToString(c.bytes);
}

TEST(TextDecoding, EveryEncodingGivesTheSameText) {
    const std::string text = "Vorsk 录制文件,1\r\n鼠标,上侧键按下\n键盘,\xF0\x9F\x98\x80\r\n";
    const std::string gbkText = "Vorsk 录制文件,1\r\n鼠标,上侧键按下\n键盘\r\n";
    struct Case { std::string name; std::string bytes; std::string expected; };
    const Case cases[] = {
        {"UTF-8", text, text},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text, text},
        {"UTF-16 LE", utf16Bytes(text, false), text},
        {"UTF-16 BE", utf16Bytes(text, true), text},
        {"GBK", *utf8ToGbk(gbkText), gbkText},
        {"ASCII", "a,b\r\n", "a,b\r\n"},
        {"only a UTF-8 mark", "\xEF\xBB\xBF", ""},
        {"only a UTF-16 mark", "\xFF\xFE", ""},
    };
    for (const Case& c : cases) {
        std::string storage;
        const DecodedText decoded = decodeTextFile(c.bytes, storage);
        EXPECT_TRUE(decoded.ok()) << c.name << ": " << decoded.status;
        EXPECT_EQ(decoded.utf8, c.expected) << c.name;
    }
}

TEST(TextDecoding, InvalidBytesNameTheirLine) {
    const std::string utf16Lone = utf16Bytes("a\nb\n", false) + "\x00\xD8"s + utf16Bytes("c", false).substr(2);
    const std::string gbkLines = *utf8ToGbk("鼠标\r\n键盘\r\n");
    const std::string_view neither = "含有无效的字节（既不是 UTF-8 也不是 GBK）";
    // `before`: the decoded lines ahead of the faulty one, which a reader still checks.
    struct Case {
        std::string name;
        std::string bytes;
        std::size_t line;
        std::string_view reason;
        std::string_view before;
    };
    const Case cases[] = {
        {"neither UTF-8 nor GBK", "a\r\nb\r\n\xFF", 3, neither, "a\r\nb\r\n"},
        {"GBK lead at the end", "a\nb\xCA", 2, neither, "a\n"},
        {"UTF-8 going further than GBK", "录\n,\n\xFF\n", 3, neither, "录\n,\n"},  // E5 BD 95 0A: no GBK
        {"GBK going further than UTF-8", gbkLines + "x\xFF", 3, neither, "鼠标\r\n键盘\r\n"},
        {"on the first line", "\xFF\nabc", 1, neither, ""},
        {"invalid UTF-8 after its mark", "\xEF\xBB\xBFok\n\xCA\xF3", 2, "含有无效的 UTF-8 字节", "ok\n"},
        {"lone UTF-16 surrogate", utf16Lone, 3, "含有无效的 UTF-16 字符", "a\nb\n"},
        {"low surrogate first", utf16Bytes("x", true) + "\xDC\x00"s, 1, "含有无效的 UTF-16 字符", ""},
        {"odd UTF-16 byte count", utf16Bytes("a\n", false) + "b", 2, "含有无效的 UTF-16 字符", "a\n"},
    };
    for (const Case& c : cases) {
        std::string storage;
        const DecodedText decoded = decodeTextFile(c.bytes, storage);
        EXPECT_EQ(decoded.status.line(), c.line) << c.name;
        EXPECT_EQ(decoded.status.detail(), c.reason) << c.name;
        EXPECT_EQ(decoded.utf8, c.before) << c.name;
    }
}

TEST(TextDecoding, ValidUtf8IsNeverTakenForGbk) {
    // "录制" in UTF-8 is also a valid GBK byte sequence; UTF-8 wins.
    const std::string utf8 = "录制";
    ASSERT_EQ(firstInvalidGbk(utf8), utf8.size());
    std::string storage;
    EXPECT_EQ(decodeTextFile(utf8, storage).utf8, utf8);
}

}  // namespace
}  // namespace vorsk
