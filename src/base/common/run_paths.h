// Paths beside the executable. All of them are formed from the run directory, the directory that
// holds the executable, written without a trailing backslash.
#pragma once

#include <string>
#include <string_view>

namespace vorsk {

// `dir` + "\" + `name`.
std::string joinPath(std::string_view dir, std::string_view name);
// The directory part of a path (before the last backslash or slash); "" when there is none.
std::string parentDirectory(std::string_view path);

std::string configDirectoryPath(std::string_view runDir);                        // ...\config
std::string indexPath(std::string_view runDir);                                  // ...\luzhi.edb
std::string recordingPath(std::string_view runDir, std::string_view name);       // ...\config\<name>.EDB

// The run directory of this process (Windows only; UTF-8).
std::string runDirectory();

}  // namespace vorsk
