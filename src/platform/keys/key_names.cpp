/*
 * Maps virtual-key codes to the names shown in the program and back. keyNameOf builds the names of
 * digits, letters and F1-F16 from their codes and looks every other code up in kShownNames.
 * keyCodeOf tries kAcceptedNames row by row, each row with its own case rule, and only then parses
 * the ruled ranges through ruledKeyCodeOf. Both directions use the same suffix, so a name
 * keyNameOf builds for a ruled code parses back to that code.
 */
#include "keys/key_names.h"

#include <array>

#include "common/ascii_case.h"

namespace vorsk {

namespace {

// Checked and cut by byte length, so ruledKeyCodeOf works on the bytes of the narrow encoding
// rather than on characters.
constexpr std::string_view kKeySuffix = "键";

struct ShownName {
    int code;
    std::string_view name;
};

// Names of the codes outside the three ruled ranges (digits, letters, F1-F16).
constexpr std::array<ShownName, 41> kShownNames{{
    {3, "Break"},          {8, "退格键"},         {9, "Tab键"},          {13, "回车键"},
    {16, "Shift键"},       {17, "Ctrl键"},        {18, "Alt键"},         {19, "Pause键"},
    {20, "Caps Lock键"},   {27, "Esc键"},         {32, "空格键"},        {33, "PageUp键"},
    {34, "PageDown键"},    {35, "End键"},         {36, "Home键"},        {37, "左光标键"},
    {38, "上光标键"},      {39, "右光标键"},      {40, "下光标键"},      {45, "Ins键"},
    {46, "Del键"},         {91, "Win键"},         {106, "乘号键"},       {107, "加号键"},
    {144, "NumLock键"},    {145, "ScrollLock键"}, {160, "左shift键"},    {161, "右shift键"},
    {162, "左CTRL键"},     {163, "右CTRL键"},     {186, "分号键"},       {187, "等号键"},
    {188, "逗号键"},       {189, "减号键"},       {190, "圆点键"},       {191, "除号键"},
    {192, "反撇号键"},     {219, "左中括号键"},   {220, "斜杠键"},       {221, "右中括号键"},
    {222, "单引号键"},
}};

// Exact rows compare byte for byte; AnyCase rows go through equalIgnoringAsciiCase, so "SHIFT键"
// and "Shift键" both give 16.
enum class Match { Exact, AnyCase };

struct AcceptedName {
    std::string_view text;
    int code;
    Match match;
};

// Texts accepted for the codes outside the ruled ranges. No two rows accept the same text.
constexpr std::array<AcceptedName, 42> kAcceptedNames{{
    {"break键", 3, Match::Exact},
    {"退格键", 8, Match::Exact},
    {"Tab键", 9, Match::Exact},
    {"回车键", 13, Match::Exact},
    {"shift键", 16, Match::AnyCase},
    {"ctrl键", 17, Match::AnyCase},
    {"alt键", 18, Match::AnyCase},
    {"pause键", 19, Match::AnyCase},
    {"capsLock键", 20, Match::AnyCase},
    {"esc键", 27, Match::AnyCase},
    {"空格键", 32, Match::Exact},
    {"pageup键", 33, Match::AnyCase},
    {"pagedown键", 34, Match::AnyCase},
    {"end键", 35, Match::AnyCase},
    {"home键", 36, Match::AnyCase},
    {"左光标键", 37, Match::Exact},
    {"上光标键", 38, Match::Exact},
    {"右光标键", 39, Match::Exact},
    {"下光标键", 40, Match::Exact},
    {"ins键", 45, Match::AnyCase},
    {"del键", 46, Match::AnyCase},
    {"win键", 91, Match::AnyCase},
    {"乘号键", 106, Match::Exact},
    {"加号键", 107, Match::Exact},
    {"numLock键", 144, Match::AnyCase},
    {"scrollLock键", 145, Match::AnyCase},
    {"左shift键", 160, Match::AnyCase},
    {"右shift键", 161, Match::AnyCase},
    {"左CTRL键", 162, Match::AnyCase},
    {"右CTRL键", 163, Match::AnyCase},
    {"分号键", 186, Match::Exact},
    {"等号键", 187, Match::Exact},
    {"逗号键", 188, Match::Exact},
    {"减号键", 189, Match::Exact},
    {"圆点键", 190, Match::Exact},
    {"除号键", 191, Match::Exact},
    {"反撇号键", 192, Match::Exact},
    {"~", 192, Match::Exact},
    {"左中括号键", 219, Match::Exact},
    {"斜杠键", 220, Match::Exact},
    {"右中括号键", 221, Match::Exact},
    {"单引号键", 222, Match::Exact},
}};

// Codes of the ruled ranges: "0键".."9键", "A键".."Z键" and "F1键".."F16键", letters in any case.
int ruledKeyCodeOf(std::string_view name) {
    // A bare suffix is rejected too, so the stem below is never empty and stem[0] can be read.
    if (name.size() <= kKeySuffix.size() || !name.ends_with(kKeySuffix)) return 0;
    const std::string_view stem = name.substr(0, name.size() - kKeySuffix.size());
    // A one-character stem is a digit or a letter; a digit's code is its own character, so "7键"
    // gives 55.
    if (stem.size() == 1) {
        const char c = stem[0];
        if (c >= '0' && c <= '9') return c;
        const char lower = asciiLower(c);
        // Lowercasing first lets "a键" and "A键" both give 65.
        if (lower >= 'a' && lower <= 'z') return lower - 'a' + 'A';
        return 0;
    }
    // Longer stems can only be "F" and one or two characters, so `number` below is never empty.
    if (asciiLower(stem[0]) != 'f' || stem.size() > 3) return 0;
    // "F" then 1..16 written as the name shows it: no sign, no leading zero.
    const std::string_view number = stem.substr(1);
    // A leading zero fails here, so "F01键" gives 0 rather than F1.
    if (number[0] < '1' || number[0] > '9') return 0;
    int n = 0;
    for (const char c : number) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    // F1 is code 112: "F12键" gives n = 12 and 111 + 12 = 123; "F17键" gives 0.
    return n <= 16 ? 111 + n : 0;
}

}  // namespace

std::string keyNameOf(int keyCode) {
    // Digits and capital letters are their own character codes, so 65 gives "A" and the suffix.
    if (keyCode >= '0' && keyCode <= '9') return std::string(1, static_cast<char>(keyCode)).append(kKeySuffix);
    if (keyCode >= 'A' && keyCode <= 'Z') return std::string(1, static_cast<char>(keyCode)).append(kKeySuffix);
    // Codes 112..127 are F1..F16: 115 gives "F4" and the suffix.
    if (keyCode >= 112 && keyCode <= 127) return "F" + std::to_string(keyCode - 111).append(kKeySuffix);
    // A code found neither in the ranges nor in the table, such as keypad digits 96..105 or 0,
    // gets the empty name.
    for (const auto& row : kShownNames) {
        if (row.code == keyCode) return std::string(row.name);
    }
    return {};
}

int keyCodeOf(std::string_view name) {
    for (const auto& row : kAcceptedNames) {
        const bool same = row.match == Match::Exact ? name == row.text : equalIgnoringAsciiCase(name, row.text);
        if (same) return row.code;
    }
    // Only texts no row accepts reach the ruled parser, whose 0 for anything else doubles as "no
    // match".
    return ruledKeyCodeOf(name);
}

}  // namespace vorsk
