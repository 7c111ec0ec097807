// Reading a list-view control: its selected row and the text of a cell, as UTF-8.
#pragma once

#include <windows.h>

#include <string>

namespace vorsk {

// The selected row, -1 when none.
int selectedRow(HWND list);
// The text of one cell; "" for a row or column that does not exist.
std::string cellText(HWND list, int row, int column);

}  // namespace vorsk
