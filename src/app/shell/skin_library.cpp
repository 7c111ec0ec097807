/*
 * Builds the candidate path in each non-empty directory, tests it with the caller's exists, and
 * keeps the last hit, so the order of the two tests decides which copy is returned.
 */
#include "shell/skin_library.h"

namespace vorsk {

std::string chooseSkinLibrary(std::string_view runDirectory, std::string_view systemDirectory,
                              const std::function<bool(const std::string&)>& exists) {
    std::string chosen;
    if (!runDirectory.empty()) {
        std::string path(runDirectory);
        path += '\\';
        path += kSkinLibraryName;
        if (exists(path)) chosen = path;
    }
    if (!systemDirectory.empty()) {
        std::string path(systemDirectory);
        // The directory is not empty here, so back() is safe; a directory that already ends in a
        // backslash does not get a second one.
        if (path.back() != '\\') path += '\\';
        path += kSkinLibraryName;
        if (exists(path)) chosen = path;
    }
    return chosen;
}

}  // namespace vorsk
