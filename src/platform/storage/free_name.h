// Renaming a file to a name of its own beside it, for a file that is set aside rather than deleted.
#pragma once

#include <string>

#include "storage/status.h"

namespace vorsk {

// Renames `path` to `base`, or, when that name is taken, to the first free one of "<base>-2",
// "<base>-3" ... "<base>-1000"; never over an existing file. `target` is the name it got. On a
// failure (exists when every name was taken) the file stays where it was.
Status renameToFreeName(const std::string& path, const std::string& base, std::string& target);

}  // namespace vorsk
