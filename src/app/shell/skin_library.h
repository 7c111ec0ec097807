// Where the optional skin library is looked for. Portable: the existence test is passed in.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vorsk {

inline constexpr char kSkinLibraryName[] = "SkinH_EL.dll";

// The skin library to use: the copy in the system directory when one exists there, else the copy
// in the run directory, else "". Both places are tested, the system directory last, so its copy
// wins. An empty directory (its lookup failed) is not a place: it would name a file at the root
// of the current drive.
std::string chooseSkinLibrary(std::string_view runDirectory, std::string_view systemDirectory,
                              const std::function<bool(const std::string&)>& exists);

}  // namespace vorsk
