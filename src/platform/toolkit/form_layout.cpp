/*
 * Builds child controls from 96-DPI places and keeps them in step with the window's DPI. attach
 * takes the window, its DPI and font, and clears the earlier lists. add and addUnplaced go through
 * create, which gives each control the font and records it in controls_; add also records its
 * place in placed_. rectOf turns a place into client pixels from its area's origin, so
 * setAreaOrigin followed by layOut moves a whole area. After dpiChanged swaps the DPI and font,
 * layOut recomputes every recorded rectangle and column width from the same 96-DPI values.
 */
#include "toolkit/form_layout.h"

#include "common/wide.h"
#include "toolkit/dpi.h"

namespace vorsk {

void FormLayout::attach(HWND window) {
    window_ = window;
    dpi_ = dpiOfWindow(window);
    font_ = messageFontFor(dpi_);
    controls_.clear();
    placed_.clear();
    columns_.clear();
    // Index 0 always holds the client area's origin, so kClientArea has one before any
    // setAreaOrigin call.
    origins_.assign(1, POINT{0, 0});
}

int FormLayout::scale(int value) const { return scaleToDpi(value, dpi_); }

RECT FormLayout::rectOf(const Placed& placed) const {
    // The area index is always in range here, because add grows origins_ before it records a
    // place.
    const POINT origin = origins_[static_cast<std::size_t>(placed.area)];
    const FormPlace& p = placed.place;
    // The drop-down room is added so that a combo box's window also covers its open list.
    const int height = p.height + placed.dropDownHeight;
    const int left = origin.x + scale(p.x);
    const int top = origin.y + scale(p.y);
    // Example at 144 DPI with x=5 and width=5: edges gives left 8 and right scale(10)=15, while
    // corner and size gives 8+scale(5)=16, overlapping a neighbour that starts at x=10 (pixel 15).
    if (scaling_ == FormScaling::edges)
        return RECT{left, top, origin.x + scale(p.x + p.width), origin.y + scale(p.y + height)};
    return RECT{left, top, left + scale(p.width), top + scale(height)};
}

HWND FormLayout::create(const ControlClass& kind, int id, std::string_view text, const RECT& rect) {
    const HWND control = CreateWindowExW(kind.exStyle, kind.name, widen(text).c_str(), kind.style, rect.left, rect.top,
                                         rect.right - rect.left, rect.bottom - rect.top, window_,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                         nullptr);
    // A control the system refuses is not recorded, so neither dpiChanged nor layOut sees it.
    if (!control) return nullptr;
    controls_.push_back(control);
    giveFont(control);
    return control;
}

void FormLayout::giveFont(HWND control) const {
    // The layout keeps ownership of the font and the controls hold only its handle; that is why
    // dpiChanged replaces font_ only after every control has the new one.
    if (font_) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
}

HWND FormLayout::add(const ControlClass& kind, int id, std::string_view text, const FormPlace& place, int area) {
    // A negative area falls back to the client area, and a new area starts at origin {0,0} until
    // setAreaOrigin sets it.
    if (area < 0) area = kClientArea;
    if (static_cast<std::size_t>(area) >= origins_.size()) origins_.resize(static_cast<std::size_t>(area) + 1);
    // The rectangle is computed before the control exists; the copy pushed below adds the handle
    // so that layOut can move it.
    const Placed placed{nullptr, place, kind.dropDownHeight, area};
    const HWND control = create(kind, id, text, rectOf(placed));
    if (control) placed_.push_back(Placed{control, place, kind.dropDownHeight, area});
    return control;
}

HWND FormLayout::addUnplaced(const ControlClass& kind, int id, std::string_view text) {
    // The control is not put in placed_, so layOut never moves it, but it is in controls_, so
    // dpiChanged still gives it the new font.
    return create(kind, id, text, RECT{});
}

void FormLayout::setAreaOrigin(int area, POINT origin) {
    // Unlike add, a negative area is ignored here rather than taken as the client area.
    if (area < 0) return;
    if (static_cast<std::size_t>(area) >= origins_.size()) origins_.resize(static_cast<std::size_t>(area) + 1);
    origins_[static_cast<std::size_t>(area)] = origin;
}

void FormLayout::addColumns(HWND list, std::span<const ListColumn> columns) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // pszText points into this local copy only while the message below is sent.
        std::wstring header = widen(columns[i].header);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = columns[i].format;
        column.cx = scale(columns[i].width);
        column.pszText = header.data();
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    // The span is stored as a view, so the caller's column table must outlive every later layOut.
    columns_.push_back(Columns{list, columns});
}

void FormLayout::fitClient(int width, int height, DWORD style) const {
    const SIZE outer = windowSizeForClient(width, height, style, 0, dpi_);
    SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormLayout::dpiChanged(WPARAM wParam, LPARAM lParam) {
    // The high word of WM_DPICHANGED's wParam is the new vertical DPI, and lParam points at the
    // suggested window rectangle.
    dpi_ = HIWORD(wParam);
    const auto* suggested = reinterpret_cast<const RECT*>(lParam);
    SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The old font goes only once no control uses it; without a new one the controls keep it.
    UniqueFont font = messageFontFor(dpi_);
    if (!font) return;
    for (const HWND control : controls_) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    font_ = std::move(font);
}

void FormLayout::layOut() const {
    for (const Placed& placed : placed_) {
        // Rectangles come from the current dpi_ and the origins, so this call follows dpiChanged
        // or setAreaOrigin.
        const RECT r = rectOf(placed);
        SetWindowPos(placed.control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (const Columns& list : columns_)
        for (std::size_t i = 0; i < list.columns.size(); ++i)
            SendMessageW(list.list, LVM_SETCOLUMNWIDTH, i, scale(list.columns[i].width));
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace vorsk
