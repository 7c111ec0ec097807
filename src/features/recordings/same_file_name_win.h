// Recording names compared as the file system compares file names: case ignored, also beyond ASCII.
#pragma once

#include <string_view>

namespace vorsk {

bool sameFileName(std::string_view a, std::string_view b);

}  // namespace vorsk
