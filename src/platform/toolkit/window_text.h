// Reading and writing window texts as UTF-8.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace vorsk {

std::string windowText(HWND window);
void setWindowText(HWND window, std::string_view utf8);
bool isChecked(HWND button);

}  // namespace vorsk
