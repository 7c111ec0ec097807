// The main window's title: what the user sees, and what another copy of the program and the
// end-to-end tests find the window by. Portable, so that those tests can include it.
#pragma once

#include <string_view>

namespace vorsk {

inline constexpr std::string_view kMainWindowTitle = "VorskVer1.1";

}  // namespace vorsk
