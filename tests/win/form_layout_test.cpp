// The form layout on a real window: controls placed from 96-DPI places at the window's DPI, and
// placed again with a new font when WM_DPICHANGED arrives.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "toolkit/form_layout.h"
#include "support/test_window.h"

namespace vorsk {
namespace {

using Box = std::array<LONG, 4>;  // left, top, right, bottom

Box box(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Where a control is, in its parent's client coordinates.
Box clientRectOf(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return box(r);
}

int fontHeight(HWND control) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    LOGFONTW lf{};
    return font && GetObjectW(font, sizeof lf, &lf) ? std::abs(lf.lfHeight) : 0;
}

void sendDpiChange(HWND window, UINT dpi, RECT suggested) {
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

struct Expected {
    Box label, button, inPage;
};

// Placed at 144 DPI, three controls: a 1-pixel label, where scaling the edges and scaling corner
// and size part; a button; and a box in an area whose origin the owner moves.
class FormLayoutTest : public ::testing::TestWithParam<FormScaling> {
protected:
    void SetUp() override {
        form.attach(parent.hwnd());
        parent.onDpiChanged([this](WPARAM wp, LPARAM lp) {
            form.dpiChanged(wp, lp);
            form.setAreaOrigin(kPage, POINT{200, 100});
            form.layOut();
        });
        form.setAreaOrigin(kPage, POINT{100, 50});
        label = form.add(control_class::kLabel, 1, "x", {1, 1, 1, 1});
        button = form.add(control_class::kButton, 2, "button", {8, 8, 80, 32});
        inPage = form.add(control_class::kEdit, 3, "", {8, 8, 40, 20}, kPage);
        list = form.add(control_class::kOwnerDataList, 4, "", {0, 100, 200, 80});
        form.addColumns(list, kColumns);
    }
    static constexpr int kPage = 1;
    static constexpr ListColumn kColumns[] = {{"", 0, LVCFMT_LEFT}, {"a", 30, LVCFMT_LEFT}, {"b", 50, LVCFMT_LEFT}};
    test::TestWindow parent;
    FormLayout form{GetParam()};
    HWND label = nullptr, button = nullptr, inPage = nullptr, list = nullptr;
};

TEST_P(FormLayoutTest, PlacesAtTheWindowsDpiAndAgainWhenItChanges) {
    const UINT first = form.dpi();
    const auto s = [first](int v) { return MulDiv(v, static_cast<int>(first), 96); };
    EXPECT_EQ(clientRectOf(button), (Box{s(8), s(8), s(8) + s(80), s(8) + s(32)}));
    EXPECT_EQ(clientRectOf(inPage), (Box{100 + s(8), 50 + s(8), 100 + s(8) + s(40), 50 + s(8) + s(20)}));
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 2, 0), s(50));
    const int firstFontHeight = fontHeight(button);
    ASSERT_GT(firstFontHeight, 0);
    EXPECT_EQ(fontHeight(inPage), firstFontHeight);

    sendDpiChange(parent.hwnd(), 144, RECT{30, 40, 30 + 700, 40 + 500});
    RECT window{};
    GetWindowRect(parent.hwnd(), &window);
    EXPECT_EQ(box(window), (Box{30, 40, 730, 540}));
    EXPECT_EQ(form.dpi(), 144u);
    const Expected expected = GetParam() == FormScaling::edges
                                  ? Expected{{2, 2, 3, 3}, {12, 12, 132, 60}, {212, 112, 272, 142}}
                                  : Expected{{2, 2, 4, 4}, {12, 12, 132, 60}, {212, 112, 272, 142}};
    EXPECT_EQ(clientRectOf(label), expected.label);
    EXPECT_EQ(clientRectOf(button), expected.button);
    EXPECT_EQ(clientRectOf(inPage), expected.inPage);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 45);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 2, 0), 75);
    // Every control has the one new font, the size of the message font at 144 DPI.
    const int newFontHeight = fontHeight(button);
    EXPECT_EQ(fontHeight(label), newFontHeight);
    EXPECT_EQ(fontHeight(inPage), newFontHeight);
    EXPECT_EQ(SendMessageW(label, WM_GETFONT, 0, 0), SendMessageW(list, WM_GETFONT, 0, 0));
    if (first < 144) {
        EXPECT_GT(newFontHeight, firstFontHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(BothScalings, FormLayoutTest, ::testing::Values(FormScaling::edges, FormScaling::cornerAndSize));

}  // namespace
}  // namespace vorsk
