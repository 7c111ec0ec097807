#include "autoclick/auto_click_tick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoclick/key_text.h"
#include "shared/recording_input.h"

namespace vorsk {
namespace {

using Parts = std::vector<std::string>;

TEST(KeyText, Splitting) {
    struct Case { std::string_view text; Parts parts; };
    const Case cases[] = {
        {"", {}},
        {"A键", {"A键"}},
        {"Ctrl键 + A键", {"Ctrl键", "A键"}},
        {"Ctrl键 + Shift键 + A键", {"Ctrl键", "Shift键", "A键"}},
        {"Shift键 + ", {"Shift键"}},                   // capture of a key without a name
        {"Ctrl键 + Shift键 + ", {"Ctrl键", "Shift键"}},
        {"A键 +  + B键", {"A键", "", "B键"}},           // empty middle piece kept
        {" + A键", {"", "A键"}},                       // empty first piece kept
        {" + ", {""}},
        {" +  + ", {"", ""}},
        {"A键+B键", {"A键+B键"}},                      // the separator needs its blanks
        {"A键 +B键", {"A键 +B键"}},
        {"A键 + + B键", {"A键", "+ B键"}},
        {"A键 + B键 ", {"A键", "B键 "}},                // no trimming
        {" ", {" "}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitKeyText(c.text), c.parts) << '"' << c.text << '"';
}

TEST(AutoClickTick, MouseButtonChoice) {
    struct Case { bool left, middle, right; int button; };
    const Case cases[] = {
        {true, false, false, kLeftButton},  {false, true, false, kMiddleButton},
        {false, false, true, kRightButton}, {false, false, false, kLeftButton},
        {true, true, true, kLeftButton},    {false, true, true, kMiddleButton},
    };
    for (const auto& c : cases) {
        RecordingInput input;
        autoClickTick(input, {.keyboardChecked = false, .keyText = "A键", .leftChecked = c.left,
                              .middleChecked = c.middle, .rightChecked = c.right});
        EXPECT_EQ(input.calls, Parts{"button " + std::to_string(c.button) + " 1"})
            << c.left << c.middle << c.right;
    }
}

TEST(AutoClickTick, KeyboardSendsWhatTheKeyTextNames) {
    struct Case { std::string_view keyText; Parts calls; };
    const Case cases[] = {
        {"", {}},
        {"A键", {"key 65 0"}},
        {"a键", {"key 65 0"}},
        {"未知键", {"key 0 0"}},                      // unknown name: key code 0
        {"Ctrl键 + A键", {"combo 17 65"}},
        {"Ctrl键 + Shift键 + A键", {"combo 17 16 65"}},
        {"Shift键 + ", {"key 16 0"}},                 // one key left: a single press
        {"Ctrl键 + Shift键 + ", {"combo 17 16"}},
        {"A键 +  + B键", {"combo 65 0 66"}},
        {"Break + ~", {"combo 0 192"}},
        {" + ", {"key 0 0"}},
    };
    for (const auto& c : cases) {
        RecordingInput input;
        autoClickTick(input, {.keyboardChecked = true, .keyText = c.keyText});
        EXPECT_EQ(input.calls, c.calls) << '"' << c.keyText << '"';
    }
}

TEST(AutoClickTick, KeyboardOptionWinsOverTheMouseOptions) {
    RecordingInput input;
    autoClickTick(input, {.keyboardChecked = true, .keyText = "", .leftChecked = true, .rightChecked = true});
    EXPECT_TRUE(input.calls.empty());
}

}  // namespace
}  // namespace vorsk
