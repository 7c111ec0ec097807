/*
 * Builds paths under the run directory by joining with a single backslash; joinPath does not check
 * dir for a trailing one.
 */
#include "common/run_paths.h"

namespace vorsk {

std::string joinPath(std::string_view dir, std::string_view name) {
    std::string out(dir);
    out += '\\';
    out += name;
    return out;
}

// Cuts at the last backslash or slash: "C:\a\b.exe" gives "C:\a".
std::string parentDirectory(std::string_view path) {
    const auto pos = path.find_last_of("\\/");
    return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos));
}

std::string configDirectoryPath(std::string_view runDir) { return joinPath(runDir, "config"); }

std::string indexPath(std::string_view runDir) { return joinPath(runDir, "luzhi.edb"); }

std::string recordingPath(std::string_view runDir, std::string_view name) {
    std::string file(name);
    file += ".EDB";
    return joinPath(configDirectoryPath(runDir), file);
}

}  // namespace vorsk
