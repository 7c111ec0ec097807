// A window's controls made from a 96-DPI layout table: each control is created at its place
// scaled to the window's DPI, with the system's message font at that DPI, and on WM_DPICHANGED
// every control takes the new font and is placed again.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <span>
#include <string_view>
#include <vector>

#include "common/handles_win.h"

namespace vorsk {

// A control's window class and styles.
struct ControlClass {
    const wchar_t* name;
    DWORD style;
    DWORD exStyle = 0;
    int dropDownHeight = 0;  // a drop-down list's room below its box, 96-DPI pixels
};

// The kinds of control the program's windows are made of.
namespace control_class {
inline constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
inline constexpr ControlClass kButton{WC_BUTTONW, kChild | WS_TABSTOP | BS_PUSHBUTTON};
inline constexpr ControlClass kRadio{WC_BUTTONW, kChild | WS_TABSTOP | BS_AUTORADIOBUTTON};
inline constexpr ControlClass kCheck{WC_BUTTONW, kChild | WS_TABSTOP | BS_AUTOCHECKBOX};
inline constexpr ControlClass kLabel{WC_STATICW, kChild | SS_LEFT | SS_CENTERIMAGE};
inline constexpr ControlClass kEdit{WC_EDITW, kChild | WS_TABSTOP | ES_AUTOHSCROLL | ES_CENTER, WS_EX_CLIENTEDGE};
// A report list whose rows are drawn from the owner's data (see owner_data_list.h).
inline constexpr ControlClass kOwnerDataList{
    WC_LISTVIEWW, kChild | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA,
    WS_EX_CLIENTEDGE};
inline constexpr ControlClass kChoiceList{WC_COMBOBOXW, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST};
inline constexpr ControlClass kTab{WC_TABCONTROLW, kChild | WS_CLIPSIBLINGS | WS_TABSTOP};
}  // namespace control_class

// A control's place in 96-DPI pixels, relative to an area of the window.
struct FormPlace {
    int x, y, width, height;
};

// A column of a report list; its width in 96-DPI pixels.
struct ListColumn {
    const char* header;
    int width;
    int format;
};

// How a place is scaled: its corner and its size each (`cornerAndSize`), or its edges each, so
// that controls that touch at 96 DPI touch at every DPI (`edges`). Both give the same pixels at the
// usual DPIs; they part only by a rounded pixel at some others.
enum class FormScaling { cornerAndSize, edges };

class FormLayout {
public:
    // The client area; an owner may set other areas' origins (a tab's page) with setAreaOrigin.
    static constexpr int kClientArea = 0;

    explicit FormLayout(FormScaling scaling) : scaling_(scaling) {}
    FormLayout(const FormLayout&) = delete;
    FormLayout& operator=(const FormLayout&) = delete;

    // Takes the window's DPI and the message font for it; call once the window exists
    // (WM_CREATE). Forgets the controls of an earlier window.
    void attach(HWND window);
    UINT dpi() const { return dpi_; }
    int scale(int value) const;

    // Makes a child control with the font at `place` in `area`, and places it again at every
    // layOut; nullptr when the system refuses.
    HWND add(const ControlClass& kind, int id, std::string_view text, const FormPlace& place,
             int area = kClientArea);
    // Makes a child control with the font that its owner places itself.
    HWND addUnplaced(const ControlClass& kind, int id, std::string_view text);
    // The origin of `area` in client pixels; its controls go there at the next layOut.
    void setAreaOrigin(int area, POINT origin);
    // Inserts the columns of a report list at their scaled widths; layOut scales them again.
    void addColumns(HWND list, std::span<const ListColumn> columns);

    // Sizes the window, keeping its position, so that its client area is `width` x `height`
    // pixels with this frame style at the form's DPI.
    void fitClient(int width, int height, DWORD style) const;

    // WM_DPICHANGED: takes the new DPI, gives every control the font for it and moves the window
    // to the rectangle the system suggests. The owner then places what it places itself and calls
    // layOut.
    void dpiChanged(WPARAM wParam, LPARAM lParam);
    // Places every control added with a place, scales the list columns and repaints the window.
    void layOut() const;

private:
    struct Placed {
        HWND control;
        FormPlace place;
        int dropDownHeight;
        int area;
    };
    struct Columns {
        HWND list;
        std::span<const ListColumn> columns;
    };
    RECT rectOf(const Placed& placed) const;
    HWND create(const ControlClass& kind, int id, std::string_view text, const RECT& rect);
    void giveFont(HWND control) const;

    FormScaling scaling_;
    HWND window_ = nullptr;
    UINT dpi_ = 96;
    UniqueFont font_;
    std::vector<HWND> controls_;
    std::vector<Placed> placed_;
    std::vector<Columns> columns_;
    std::vector<POINT> origins_{POINT{0, 0}};
};

}  // namespace vorsk
