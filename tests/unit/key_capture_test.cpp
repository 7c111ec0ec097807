#include "keys/key_capture.h"

#include <gtest/gtest.h>

namespace vorsk {
namespace {

TEST(KeyCapture, KeypadFoldsOntoTheMainKeys) {
    for (int code = 96; code <= 105; ++code) EXPECT_EQ(foldKeypadKey(code), code - 48) << code;
    EXPECT_EQ(foldKeypadKey(109), 189);
    EXPECT_EQ(foldKeypadKey(110), 190);
    EXPECT_EQ(foldKeypadKey(111), 191);
    for (const int unchanged : {0, 13, 48, 57, 65, 95, 106, 107, 108, 112, 144, 189, 255, 256 + 96, -96}) {
        EXPECT_EQ(foldKeypadKey(unchanged), unchanged) << unchanged;
    }
}

TEST(KeyCapture, ModifiersOfEveryCombination) {
    constexpr Modifiers N = Modifiers::none, C = Modifiers::ctrl, S = Modifiers::shift, A = Modifiers::alt;
    struct Case { int key; bool ctrl, shift, alt; Modifiers state; };
    const Case cases[] = {
        // An ordinary key takes every held modifier.
        {65, false, false, false, N}, {65, true, false, false, C}, {65, false, true, false, S},
        {65, false, false, true, A}, {65, true, true, true, C | S | A},
        // Ctrl never reports itself.
        {17, true, false, false, N}, {17, true, true, false, S}, {17, true, false, true, A},
        {17, true, true, true, S | A},
        // Shift reports itself only when Ctrl is reported.
        {16, false, true, false, N}, {16, true, true, false, C | S}, {16, false, true, true, A},
        {16, true, true, true, C | S | A},
        // Alt reports itself only when something else is reported.
        {18, false, false, true, N}, {18, true, false, true, C | A}, {18, false, true, true, S | A},
        {18, true, true, true, C | S | A},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(modifiersOf(c.key, c.ctrl, c.shift, c.alt), c.state)
            << "key " << c.key << " ctrl " << c.ctrl << " shift " << c.shift << " alt " << c.alt;
    }
}

TEST(KeyCapture, ComboText) {
    constexpr Modifiers N = Modifiers::none, C = Modifiers::ctrl, S = Modifiers::shift, A = Modifiers::alt;
    struct Case { int key; Modifiers state; std::string_view text; };
    const Case cases[] = {
        {65, C, "Ctrl键 + A键"},
        {116, C | S, "Ctrl键 + Shift键 + F5键"},
        {17, N, ""},                                       // Ctrl pressed alone
        {16, C | S, "Ctrl键 + Shift键"},     // Shift pressed while Ctrl is held
        {53, N, "5键"},                                     // keypad 5, folded
        {93, S, "Shift键 + "},                      // the menu key has no name
        {93, N, ""},
        {65, A, "Alt键 + A键"},
        {121, N, "F10键"},
        {65, C | S | A, "Ctrl键 + Shift键 + Alt键 + A键"},
        {18, C | A, "Ctrl键 + Alt键"},
        {192, N, "反撇号键"},
        {13, S, "Shift键 + 回车键"},
        {65, static_cast<Modifiers>(8 | 16), "A键"},          // unknown bits are ignored
    };
    for (const auto& c : cases) EXPECT_EQ(keyComboText(c.key, c.state), c.text) << c.key << "/" << static_cast<unsigned>(c.state);
}

TEST(KeyCapture, PressToTextEndToEnd) {
    // The whole path a press takes: fold, derive the bits, build the text.
    auto press = [](int rawKey, bool ctrl, bool shift, bool alt) {
        const int key = foldKeypadKey(rawKey);
        return keyComboText(key, modifiersOf(key, ctrl, shift, alt));
    };
    EXPECT_EQ(press(101, false, false, false), "5键");
    EXPECT_EQ(press(109, true, false, false), "Ctrl键 + 减号键");
    EXPECT_EQ(press(17, true, false, false), "");
    EXPECT_EQ(press(16, true, true, false), "Ctrl键 + Shift键");
    EXPECT_EQ(press(16, false, true, false), "");
    EXPECT_EQ(press(18, false, false, true), "");
    EXPECT_EQ(press(65, false, false, true), "Alt键 + A键");
}

}  // namespace
}  // namespace vorsk
