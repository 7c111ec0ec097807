// "选取位置" on real windows: the picker covers the whole desktop, a left click there is the point in
// desktop pixels, Esc or another window taken to the front gives none, and the owner is disabled
// only while it is up.
#include "toolkit/point_picker_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <optional>

#include "support/test_window.h"

namespace vorsk {
namespace {

thread_local std::function<bool(HWND)> whilePicking;
thread_local bool ownerDisabledMeanwhile = false;
thread_local HWND pickerOwner = nullptr;

// Runs in the picker's modal loop until `whilePicking` has acted on the picker.
void CALLBACK onTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND picker = FindWindowW(kPointPickerClass, nullptr);
    if (!picker || !IsWindowVisible(picker) || !whilePicking) return;
    ownerDisabledMeanwhile = !IsWindowEnabled(pickerOwner);
    if (whilePicking(picker)) {
        whilePicking = nullptr;
        KillTimer(nullptr, timer);
    }
}

std::optional<POINT> pickWith(HWND owner, std::function<bool(HWND)> action) {
    whilePicking = std::move(action);
    pickerOwner = owner;
    ownerDisabledMeanwhile = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, onTimer);
    const std::optional<POINT> point = pickScreenPoint(owner);
    KillTimer(nullptr, timer);
    return point;
}

TEST(PointPicker, AClickIsThePointEscIsNone) {
    test::TestWindow owner;
    RECT covered{};
    const auto point = pickWith(owner.hwnd(), [&](HWND picker) {
        GetWindowRect(picker, &covered);
        PostMessageW(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(123, 45));
        return true;
    });
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(covered.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
    EXPECT_EQ(covered.top, GetSystemMetrics(SM_YVIRTUALSCREEN));
    EXPECT_EQ(covered.right - covered.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(point->x, covered.left + 123);
    EXPECT_EQ(point->y, covered.top + 45);
    EXPECT_TRUE(ownerDisabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
    EXPECT_EQ(FindWindowW(kPointPickerClass, nullptr), nullptr) << "the picker goes with its answer";

    const auto escaped = pickWith(owner.hwnd(), [](HWND picker) {
        PostMessageW(picker, WM_KEYDOWN, VK_ESCAPE, 0);
        return true;
    });
    EXPECT_FALSE(escaped.has_value());
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
}

}  // namespace
}  // namespace vorsk
