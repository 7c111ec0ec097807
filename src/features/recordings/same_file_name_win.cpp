/*
 * Widens both UTF-8 names and compares them ordinally with case ignored through
 * CompareStringOrdinal; the result is true only on CSTR_EQUAL.
 */
#include "recordings/same_file_name_win.h"

#include <windows.h>

#include <string>

#include "common/wide.h"

namespace vorsk {

bool sameFileName(std::string_view a, std::string_view b) {
    const std::wstring wa = widen(a);
    const std::wstring wb = widen(b);
    return CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(), static_cast<int>(wb.size()),
                                TRUE) == CSTR_EQUAL;
}

}  // namespace vorsk
