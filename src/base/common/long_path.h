// The form of a path to hand to a Win32 file function. Without the "\\?\" prefix those functions
// refuse a path that does not fit in MAX_PATH (260 characters, terminator included) on every
// Windows that has not opted the program into long paths; with it they take up to 32,767
// characters, but the system no longer normalises the path: '/' is not a separator and "." and
// ".." are names. So the prefixed form is normalised here first. Portable; paths are UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/wide.h"

namespace vorsk {

// Paths of fewer UTF-16 code units than this (the unit Win32 counts) are handed over as they are.
// CreateDirectoryW is the tightest of the file functions: it keeps room for an 8.3 file name, so a
// directory path may have 247 characters (MAX_PATH less 12 less the terminator) where a file path
// may have 259. One threshold for both, the directory's: a file path prefixed a little early
// loses nothing, and no caller has to say which kind of path it hands over.
inline constexpr std::size_t kLongPathFrom = 248;

// `path` as a Win32 file function takes it. An absolute drive path ("C:\...") or UNC path
// ("\\server\share\...") of kLongPathFrom code units or more comes back as "\\?\C:\..." or
// "\\?\UNC\server\share\...", written as the system would have resolved it: '/' becomes '\',
// repeated separators and a trailing one go, "." segments are dropped and ".." segments take the
// segment before them away. Everything else comes back unchanged: short paths; relative ones
// ("a\b", "C:a", "\a"); paths already in the "\\?\" or "\\.\" form; and paths the prefixed form
// would name differently from the system, which stay as they are, so that the call fails as it
// would have without this: a ".." above the root (the system would stop at the root silently) and
// a segment ending in a dot or a space (the system would drop those characters).
std::string extendedLengthPath(std::string_view path);

// extendedLengthPath, widened for the call.
inline std::wstring widenFilePath(std::string_view path) { return widen(extendedLengthPath(path)); }

// The ordinary form of a path that may carry the prefix: "\\?\C:\x" gives "C:\x",
// "\\?\UNC\server\share\x" gives "\\server\share\x"; anything else comes back unchanged.
std::string withoutExtendedPrefix(std::string_view path);

}  // namespace vorsk
