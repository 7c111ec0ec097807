#include "toolkit/text_fit.h"

#include "common/handles_win.h"
#include "common/on_scope_exit.h"
#include "toolkit/dpi.h"

namespace vorsk {

bool textFitsLines(std::wstring_view text, int widthAt96, int lines, UINT dpi) {
    const UniqueFont font = messageFontFor(dpi);
    const ScreenDc dc = screenDc();
    if (!font || !dc) return true;
    const HGDIOBJ previous = SelectObject(dc.get(), font.get());
    if (!previous) return true;
    const OnScopeExit restore([&] { SelectObject(dc.get(), previous); });

    TEXTMETRICW metrics{};
    if (!GetTextMetricsW(dc.get(), &metrics) || metrics.tmHeight <= 0) return true;
    const int width = scaleToDpi(widthAt96, dpi);
    // DT_CALCRECT keeps the width and grows the height by whole lines; a word wider than the width
    // is not broken but widens the rectangle instead. No DT_NOPREFIX: buttons and labels draw "&"
    // as a mnemonic, and so it is measured.
    RECT r{0, 0, width, 0};
    if (DrawTextW(dc.get(), text.data(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK) == 0) {
        return true;
    }
    return r.right - r.left <= width && r.bottom - r.top <= lines * metrics.tmHeight;
}

}  // namespace vorsk
