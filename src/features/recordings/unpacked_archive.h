// Whether the program was started from inside an archive. Explorer runs a program double-clicked
// in a zip from a folder it makes in the temporary folder ("%TEMP%\Temp1_<zip name>"), WinRAR
// and 7-Zip do the same ("%TEMP%\Rar$EXa...", "%TEMP%\7zO..."), and the folder, with every
// recording saved beside the program, is deleted when the archive is closed. Portable: the
// directories are passed in.
#pragma once

#include <string_view>

namespace vorsk {

// True when `runDirectory` is such a folder directly in `tempDirectory`, or lies anywhere below
// one. Both are absolute paths; '/' and '\' count alike, as do repeated and trailing separators,
// and ASCII letters compare without case (the names these folders carry are ASCII). An empty
// `tempDirectory` (its lookup failed) matches nothing, and neither does the temporary folder itself.
bool runsFromUnpackedArchive(std::string_view runDirectory, std::string_view tempDirectory);

}  // namespace vorsk
