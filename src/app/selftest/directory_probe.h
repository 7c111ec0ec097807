// Whether the program can keep its files in a directory.
#pragma once

#include <string>

namespace vorsk {

// Writes a small file at `probePath` the way every file of the program is saved (whole, then
// put in place atomically) and deletes it again; true when both worked. A file already at that
// path is replaced and then deleted.
bool canSaveAndDelete(const std::string& probePath);

}  // namespace vorsk
