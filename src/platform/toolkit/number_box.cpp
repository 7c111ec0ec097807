/*
 * Turns an edit control into a number box by subclassing it. The kind travels as the subclass
 * reference data. The procedure rejects unwanted printable characters with a beep and rewrites the
 * text in tidy form when focus leaves.
 */
#include "toolkit/number_box.h"

#include <commctrl.h>

#include "common/number_text.h"
#include "toolkit/window_text.h"

namespace vorsk {

namespace {

constexpr UINT_PTR kSubclassId = 0x4E42;  // "NB"

LRESULT CALLBACK numberBoxProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
    const auto kind = static_cast<NumberBoxKind>(ref);
    switch (msg) {
        case WM_CHAR: {
            const auto ch = static_cast<char32_t>(wp);
            // Only printable characters are checked; control characters below 0x20 and DEL reach
            // the edit control, so editing keys keep working.
            if (ch >= 0x20 && ch != 0x7F) {
                const bool ok = kind == NumberBoxKind::WholeNumber ? wholeNumberBoxAccepts(ch) : decimalBoxAccepts(ch);
                if (!ok) {
                    MessageBeep(MB_OK);
                    return 0;
                }
            }
            break;
        }
        case WM_KILLFOCUS:
            if (kind != NumberBoxKind::DecimalUntidied) {
                const std::string text = windowText(edit);
                const std::string tidy =
                    kind == NumberBoxKind::WholeNumber ? tidyWholeNumberText(text) : tidyDecimalText(text);
                // The text is written back only when tidying changed it.
                if (tidy != text) setWindowText(edit, tidy);
            }
            break;
        case WM_NCDESTROY:
            // The subclass is removed on the last message the window gets, then the message is
            // still passed on.
            RemoveWindowSubclass(edit, &numberBoxProc, kSubclassId);
            break;
        default:
            break;
    }
    return DefSubclassProc(edit, msg, wp, lp);
}

}  // namespace

void makeNumberBox(HWND edit, NumberBoxKind kind) {
    SetWindowSubclass(edit, &numberBoxProc, kSubclassId, static_cast<DWORD_PTR>(kind));
}

}  // namespace vorsk
