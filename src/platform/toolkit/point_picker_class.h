// The point picker's window class, portable, so that the end-to-end tests can find the window.
#pragma once

namespace vorsk {

inline constexpr wchar_t kPointPickerClass[] = L"VorskPointPicker";
inline constexpr char kPointPickerClassName[] = "VorskPointPicker";

}  // namespace vorsk
