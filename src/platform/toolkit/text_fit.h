// Whether a text fits a control when wrapped onto a number of lines, measured in the system's
// message font at a given DPI: the font every control of the program draws in.
#pragma once

#include <windows.h>

#include <string_view>

namespace vorsk {

// Whether `text`, broken into lines as DrawText breaks it with DT_WORDBREAK (as a multi-line button
// or a label wraps its text), takes at most `lines` lines, none wider than `widthAt96` 96-DPI
// pixels scaled to `dpi`. True when it cannot be measured: a failure of the
// system is no reason to refuse a text.
bool textFitsLines(std::wstring_view text, int widthAt96, int lines, UINT dpi);

// Room a push button leaves its caption: its frame and focus rectangle take this many 96-DPI
// pixels on each side.
inline constexpr int kButtonCaptionInset = 4;

// textFitsLines for the caption of a push button `buttonWidthAt96` wide.
inline bool captionFitsButton(std::wstring_view caption, int buttonWidthAt96, int lines, UINT dpi) {
    return textFitsLines(caption, buttonWidthAt96 - 2 * kButtonCaptionInset, lines, dpi);
}

}  // namespace vorsk
