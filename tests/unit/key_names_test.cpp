/*
 * Checks the two-way mapping between key codes and key names. keyNameOf gives the one shown name
 * for a code, and keyCodeOf turns any accepted text back into its code, with 0 for anything it
 * does not know. expectedRows writes both tables out as rows. Each test walks those rows and adds
 * case variants, round trips, a pass through GBK and hostile input.
 */
#include "keys/key_names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/ascii_case.h"
#include "common/text_codec.h"

namespace vorsk {
namespace {

// One key: its code, the name keyNameOf must show, every text keyCodeOf must take, and whether
// those texts may differ in ASCII case.
struct Row {
    int code;
    std::string shown;
    std::vector<std::string> accepted;
    bool anyCase;
};

// Both tables, written out row by row.
std::vector<Row> expectedRows() {
    // The shown name and the accepted text can differ. Code 3 shows "Break" but accepts "break键",
    // and code 20 shows "Caps Lock键" but accepts "capsLock键", so neither shown name converts back.
    std::vector<Row> rows = {
        {3, "Break", {"break键"}, false},
        {8, "退格键", {"退格键"}, false},
        {9, "Tab键", {"Tab键"}, false},
        {13, "回车键", {"回车键"}, false},
        {16, "Shift键", {"shift键"}, true},
        {17, "Ctrl键", {"ctrl键"}, true},
        {18, "Alt键", {"alt键"}, true},
        {19, "Pause键", {"pause键"}, true},
        {20, "Caps Lock键", {"capsLock键"}, true},
        {27, "Esc键", {"esc键"}, true},
        {32, "空格键", {"空格键"}, false},
        {33, "PageUp键", {"pageup键"}, true},
        {34, "PageDown键", {"pagedown键"}, true},
        {35, "End键", {"end键"}, true},
        {36, "Home键", {"home键"}, true},
        {37, "左光标键", {"左光标键"}, false},
        {38, "上光标键", {"上光标键"}, false},
        {39, "右光标键", {"右光标键"}, false},
        {40, "下光标键", {"下光标键"}, false},
        {45, "Ins键", {"ins键"}, true},
        {46, "Del键", {"del键"}, true},
        {91, "Win键", {"win键"}, true},
        {106, "乘号键", {"乘号键"}, false},
        {107, "加号键", {"加号键"}, false},
        {144, "NumLock键", {"numLock键"}, true},
        {145, "ScrollLock键", {"scrollLock键"}, true},
        {160, "左shift键", {"左shift键"}, true},
        {161, "右shift键", {"右shift键"}, true},
        {162, "左CTRL键", {"左CTRL键"}, true},
        {163, "右CTRL键", {"右CTRL键"}, true},
        {186, "分号键", {"分号键"}, false},
        {187, "等号键", {"等号键"}, false},
        {188, "逗号键", {"逗号键"}, false},
        {189, "减号键", {"减号键"}, false},
        {190, "圆点键", {"圆点键"}, false},
        {191, "除号键", {"除号键"}, false},
        {192, "反撇号键", {"反撇号键", "~"}, false},
        {219, "左中括号键", {"左中括号键"}, false},
        {220, "斜杠键", {"斜杠键"}, false},
        {221, "右中括号键", {"右中括号键"}, false},
        {222, "单引号键", {"单引号键"}, false},
    };
    // Digits and letters use their own ASCII value as the code, so '0' is 48 and 'A' is 65.
    for (char d = '0'; d <= '9'; ++d) rows.push_back({d, std::string(1, d) + "键", {std::string(1, d) + "键"}, true});
    for (char c = 'A'; c <= 'Z'; ++c) rows.push_back({c, std::string(1, c) + "键", {std::string(1, c) + "键"}, true});
    // F1 to F16 take codes 112 to 127; for n = 16 the code is 111 + 16 = 127.
    for (int n = 1; n <= 16; ++n) {
        const std::string name = "F" + std::to_string(n) + "键";
        rows.push_back({111 + n, name, {name}, true});
    }
    return rows;
}

// ASCII-only case helpers. Every byte of a UTF-8 Chinese character is 0x80 or above and is left
// alone, so only the Latin part of a name changes.
std::string upper(std::string s) {
    for (char& c : s) if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}
std::string lower(std::string s) {
    for (char& c : s) if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
// Swaps the case of each letter to give mixed-case variants, for example "capsLock键" becomes
// "CAPSlOCK键".
std::string toggled(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

TEST(KeyNames, EveryCodeHasExactlyItsTableName) {
    std::map<int, std::string> shown;
    for (const auto& row : expectedRows()) shown[row.code] = row.shown;
    // 93 rows: 41 written out, plus 10 digits, 26 letters and 16 function keys.
    ASSERT_EQ(shown.size(), 93u);
    // Every code from -300 to 600 is tried, so a name for a gap between rows or for a code outside
    // the table fails here.
    for (int code = -300; code <= 600; ++code) {
        const auto it = shown.find(code);
        EXPECT_EQ(keyNameOf(code), it == shown.end() ? "" : it->second) << "code " << code;
    }
    // 65 + 256 and 65 - 256 share the low byte of 'A' yet must give no name, so keyNameOf must
    // look at the whole int.
    for (const int code : {INT32_MIN, INT32_MAX, 65 + 256, 65 - 256}) EXPECT_EQ(keyNameOf(code), "") << code;
}

TEST(KeyNames, EveryAcceptedTextGivesItsCodeInTheCasesItsRowAllows) {
    for (const auto& row : expectedRows()) {
        for (const auto& text : row.accepted) {
            EXPECT_EQ(keyCodeOf(text), row.code) << text;
            for (const auto& variant : {upper(text), lower(text), toggled(text)}) {
                // A variant equal to its text must still match when anyCase is false. For example,
                // "退格键" has no letters to change. "Tab键" upper-cased to "TAB键" differs from its
                // text, so it must give 0.
                const int expected = (row.anyCase || variant == text) ? row.code : 0;
                EXPECT_EQ(keyCodeOf(variant), expected) << variant << " (row " << row.code << ")";
            }
        }
    }
}

TEST(KeyNames, ShownNamesConvertBackExceptBreakAndCapsLock) {
    for (const auto& row : expectedRows()) {
        const int back = keyCodeOf(keyNameOf(row.code));
        // Break and Caps Lock show a name that keyCodeOf does not accept, so their round trip
        // gives 0.
        const int expected = (row.code == 3 || row.code == 20) ? 0 : row.code;
        EXPECT_EQ(back, expected) << row.shown;
        // Shown names of any-case rows also convert in full upper or lower case, for example
        // "左CTRL键" lowered to "左ctrl键" still gives 162.
        if (row.anyCase && expected != 0) {
            EXPECT_EQ(keyCodeOf(upper(row.shown)), expected) << row.shown;
            EXPECT_EQ(keyCodeOf(lower(row.shown)), expected) << row.shown;
        }
    }
    EXPECT_EQ(keyNameOf(192), "反撇号键");  // "~" is accepted, never shown
}

TEST(KeyNames, NamedCases) {
    struct Case { std::string_view name; int code; };
    const Case cases[] = {
        {"A键", 65}, {"a键", 65}, {"A", 0}, {"", 0}, {" A键", 0}, {"A键 ", 0}, {"键", 0},
        {"Win键", 91}, {"WIN键", 91}, {"Tab键", 9}, {"tab键", 0}, {"TAB键", 0},
        {"Break", 0}, {"Break键", 0}, {"BREAK键", 0}, {"break键", 3},
        {"Caps Lock键", 0}, {"capsLock键", 20}, {"CAPSLOCK键", 20}, {"capslock键", 20},
        {"NumLock键", 144}, {"ScrollLock键", 145},
        {"~", 192}, {"反撇号键", 192}, {"~键", 0}, {"~~", 0},
        {"左ctrl键", 162}, {"左SHIFT键", 160}, {"右Ctrl键", 163},
        {"f1键", 112}, {"F16键", 127}, {"f16键", 127}, {"F17键", 0}, {"F0键", 0}, {"F01键", 0},
        {"F键", 70}, {"F+1键", 0}, {"F1 键", 0}, {"AB键", 0}, {"0键", 48}, {"9键", 57},
        {"Ａ键", 0},          // full-width A is not an ASCII letter
        {"A鍵", 0},           // traditional form of the suffix
        {"ctrl", 0}, {"ctrl键键", 0}, {std::string_view("A\0键", 5), 0},
    };
    // Only an exact, whole text counts. Spaces, a missing or doubled suffix, a leading zero, F17,
    // a full-width letter or an embedded NUL all give 0.
    for (const auto& c : cases) EXPECT_EQ(keyCodeOf(c.name), c.code) << c.name;
}

// In GBK a Chinese character's second byte may be an ASCII letter (D4 5A, D4 7A). The folding used
// for names works on UTF-8 and must agree with GBK folding: such a character is never folded.
TEST(KeyNames, CaseFoldingNeverTouchesAChineseCharacter) {
    // Only pairs actually compared are counted, and more than 3000 must be, so the loop cannot
    // pass by skipping nearly every pair.
    int checked = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (const char letter : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
            // Each lead byte is paired with an upper-case letter as the second byte. lowerGbk adds
            // 32 to that byte, which gives the lower-case letter and so a different character.
            const std::string upperGbk{static_cast<char>(lead), letter};
            const std::string lowerGbk{static_cast<char>(lead), static_cast<char>(letter + 32)};
            const std::string upperUtf8 = gbkToUtf8(upperGbk);
            const std::string lowerUtf8 = gbkToUtf8(lowerGbk);
            if (upperUtf8 == "\xEF\xBF\xBD" || lowerUtf8 == "\xEF\xBF\xBD") continue;  // unassigned
            // The two forms are distinct characters, so folding the second byte would turn one
            // character into another.
            ASSERT_NE(upperUtf8, lowerUtf8);
            // The GBK folding keeps the character and folds the letters after it...
            ASSERT_EQ(foldAsciiCaseGbk(upperGbk + "KEY"), upperGbk + "key");
            // ...and so does the comparison of names, which sees the same text in UTF-8.
            EXPECT_TRUE(equalIgnoringAsciiCase(upperUtf8 + "KEY", upperUtf8 + "key"));
            EXPECT_FALSE(equalIgnoringAsciiCase(upperUtf8 + "KEY", lowerUtf8 + "KEY")) << std::hex << lead;
            // Such a character followed by 键 is never a key name, even though one of its bytes in
            // GBK is a letter.
            EXPECT_EQ(keyCodeOf(upperUtf8 + "键"), 0);
            ++checked;
        }
    }
    EXPECT_GT(checked, 3000);

    // Names that went through GBK (as in a file) convert like the originals.
    for (const auto& row : expectedRows()) {
        for (const auto& text : row.accepted) {
            // Every accepted text must be representable in GBK, or names read from a file could
            // not match it.
            const auto gbk = utf8ToGbk(text);
            ASSERT_TRUE(gbk.has_value()) << text;
            EXPECT_EQ(keyCodeOf(gbkToUtf8(*gbk)), row.code) << text;
            if (row.anyCase) {
                // For any-case rows, folding the GBK bytes and converting back to UTF-8 must still
                // give the same code.
                EXPECT_EQ(keyCodeOf(gbkToUtf8(foldAsciiCaseGbk(*gbk))), row.code) << text;
            }
        }
    }
}

TEST(KeyNames, HostileTextsGiveZero) {
    const std::string cases[] = {
        std::string(100000, 'A') + "键", "\xFF\xFE", "\xE9\x94", std::string("\0", 1), "键键", "\xE9\x94\xAE\xE9",
    };
    // Very long text, truncated or invalid UTF-8, a lone NUL and a doubled suffix all give 0.
    for (const auto& s : cases) EXPECT_EQ(keyCodeOf(s), 0);
}

}  // namespace
}  // namespace vorsk
