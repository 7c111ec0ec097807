#include "common/text_codec.h"

#include <gtest/gtest.h>

namespace vorsk {
namespace {

TEST(TextCodec, Utf16RoundTrip) {
    const std::string samples[] = {"", "abc", "开始连点（F8键）", "\xF0\x9F\x98\x80 emoji", "录制20240305"};
    for (const auto& s : samples) EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(s)), s);
    EXPECT_EQ(utf8ToUtf16("\xF0\x9F\x98\x80").size(), 2u);  // surrogate pair
}

TEST(TextCodec, IllFormedUtf8BecomesReplacement) {
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xE4\xB8", "\xFF"}) {
        EXPECT_EQ(utf8ToUtf16(bad), std::u16string(1, u'\uFFFD')) << bad;
    }
    EXPECT_FALSE(utf8ToGbk("a\xFF").has_value());
}

TEST(TextCodec, GbkRoundTrip) {
    const auto gbk = utf8ToGbk("鼠标A键");
    ASSERT_TRUE(gbk.has_value());
    EXPECT_EQ(*gbk, "\xCA\xF3\xB1\xEA" "A" "\xBC\xFC");
    EXPECT_EQ(gbkToUtf8(*gbk), "鼠标A键");
    EXPECT_EQ(utf8ToGbk(""), std::optional<std::string>(""));
}

TEST(TextCodec, CharactersOutsideGbkAreRefused) {
    EXPECT_FALSE(utf8ToGbk("\xF0\x9F\x98\x80").has_value());  // emoji
    EXPECT_FALSE(utf8ToGbk("\xE0\xB8\x81").has_value());      // Thai
}

TEST(TextCodec, BrokenGbkDecodesToReplacement) {
    EXPECT_EQ(gbkToUtf8("A\xCA"), "A\xEF\xBF\xBD");  // lead byte without its trail
}

TEST(TextCodec, CutNeverSplitsACharacter) {
    const std::string gbk = *utf8ToGbk("ab录制cd");  // a b [2] [2] c d = 8 bytes
    struct Case { std::size_t width; std::string_view expected; };
    const Case cases[] = {
        {0, ""}, {1, "a"}, {2, "ab"}, {3, "ab"}, {4, std::string_view(gbk).substr(0, 4)},
        {5, std::string_view(gbk).substr(0, 4)}, {6, std::string_view(gbk).substr(0, 6)},
        {8, gbk}, {100, gbk},
    };
    for (const auto& c : cases) EXPECT_EQ(cutGbk(gbk, c.width), c.expected) << "width " << c.width;
    // A truncated trailing lead byte is dropped, not kept as half a character.
    EXPECT_EQ(cutGbk("ab\xC2", 10), "ab");
}

TEST(TextCodec, CaseFoldingTouchesOnlyAsciiLetters) {
    // D4 5A is one GBK character whose trail byte is 'Z': it must not be folded.
    const std::string chenZ = "\xD4\x5A";
    ASSERT_EQ(gbkToUtf8(chenZ).size(), 3u);
    EXPECT_EQ(foldAsciiCaseGbk(chenZ + "KEY"), chenZ + "key");
    EXPECT_EQ(foldAsciiCaseGbk("A\x81Z"), "a\x81Z");
}

}  // namespace
}  // namespace vorsk
