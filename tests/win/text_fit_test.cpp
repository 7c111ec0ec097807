// Texts measured in the message font against a width and a number of lines, at 96 and 144 DPI.
#include "toolkit/text_fit.h"

#include <gtest/gtest.h>

#include <string>

namespace vorsk {
namespace {

struct Fit {
    const wchar_t* text;
    int widthAt96;
    int lines;
    bool fits;
};

// Widths far from the texts' own, so that any message font of about nine points gives the same
// answers.
const Fit kFits[] = {
    {L"", 40, 1, true},
    {L"确定", 80, 1, true},
    // Wraps at its spaces: too wide for one line of a toggle, two are enough.
    {L"开始连点（Ctrl键 + F9键）", 112, 1, false},
    {L"开始连点（Ctrl键 + F9键）", 112, 2, true},
    {L"停止录制（Ctrl键 + Shift键 + Alt键 + ScrollLock键）", 122, 2, false},
    {L"停止录制（Ctrl键 + Shift键 + Alt键 + ScrollLock键）", 122, 6, true},
    // A word wider than the width does not fit however many lines are allowed.
    {L"ScrollLockScrollLockScrollLock", 60, 6, false},
};

TEST(TextFit, TextsAgainstWidthsAndLinesAtBothDpis) {
    for (const Fit& c : kFits) {
        for (const UINT dpi : {96u, 144u}) {
            EXPECT_EQ(textFitsLines(c.text, c.widthAt96, c.lines, dpi), c.fits)
                << testing::PrintToString(std::wstring(c.text)) << " in " << c.widthAt96 << " on " << c.lines
                << " lines at " << dpi;
        }
    }
}

}  // namespace
}  // namespace vorsk
