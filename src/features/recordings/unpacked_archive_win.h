// The notice for a program started from inside an archive (recordings/unpacked_archive.h).
#pragma once

#include <windows.h>

#include <string>

namespace vorsk {

inline constexpr char kUnpackedArchiveNotice[] = "请先将压缩包解压到一个文件夹，再运行本程序，否则录制的文件可能丢失";

// This user's temporary folder in its long form (no 8.3 names), without a trailing backslash;
// "" when the system does not tell.
std::string temporaryDirectory();

// When `runDirectory` is a folder an archiver unpacked the program into, shows the timed notice
// (warning icon, "友情提醒") owned by `owner` and returns once it is answered or has timed out;
// otherwise returns at once. Whether it showed.
bool warnWhenRunFromUnpackedArchive(HWND owner, const std::string& runDirectory);

}  // namespace vorsk
