// Renaming a file to a name of its own beside it, for a file that is set aside rather than deleted.
#pragma once

#include <optional>
#include <string>

namespace vorsk {

// Renames `path` to `base`, or, when that name is taken, to the first free one of "<base>-2",
// "<base>-3" ... "<base>-1000"; never over an existing file. The name it got; none when the rename
// failed or every name was taken (the file then stays where it was).
std::optional<std::string> renameToFreeName(const std::string& path, const std::string& base);

}  // namespace vorsk
