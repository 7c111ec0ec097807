#include "recordings/unpacked_archive_win.h"

#include <vector>

#include "common/long_path.h"
#include "recordings/unpacked_archive.h"
#include "toolkit/timed_message.h"

namespace vorsk {

namespace {

// The path with its 8.3 names written out: GetTempPathW gives "C:\Users\ADMINI~1\..." when TEMP
// is set so, and a program started by its short name gets its module name the same way.
std::string longForm(const std::string& path) {
    const std::wstring given = widenFilePath(path);
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetLongPathNameW(given.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return path;  // gone, or not reachable: compared as it is
        if (n < buffer.size()) return withoutExtendedPrefix(narrow(std::wstring_view(buffer.data(), n)));
        buffer.resize(n);
    }
}

}  // namespace

std::string temporaryDirectory() {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD n = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (n == 0) return {};
        if (n < buffer.size()) {
            std::string path = narrow(std::wstring_view(buffer.data(), n));
            path = longForm(path);
            while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
            return path;
        }
        buffer.resize(n + 1);
    }
}

bool warnWhenRunFromUnpackedArchive(HWND owner, const std::string& runDirectory) {
    if (!runsFromUnpackedArchive(longForm(runDirectory), temporaryDirectory())) return false;
    TimedMessageOptions options;
    options.style = MB_ICONWARNING;
    options.title = "友情提醒";
    options.owner = owner;
    showTimedMessage(kUnpackedArchiveNotice, options);
    return true;
}

}  // namespace vorsk
