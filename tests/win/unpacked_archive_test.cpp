// The notice for a program started from inside an archive: when it shows, what it shows, and the
// temporary folder it compares with.
#include <windows.h>

#include <gtest/gtest.h>

#include "common/long_path.h"
#include "common/on_scope_exit.h"
#include "common/wide.h"
#include "common/handles_win.h"
#include "recordings/unpacked_archive_win.h"
#include "support/box_watcher.h"
#include "support/test_window.h"

namespace vorsk {
namespace {

using test::BoxSeen;
using test::BoxWatcher;

// Whether two paths name one directory, by the file system's own identity of it.
bool sameDirectory(const std::wstring& a, const std::wstring& b) {
    BY_HANDLE_FILE_INFORMATION info[2]{};
    const std::wstring* paths[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        UniqueFileHandle dir(CreateFileW(paths[i]->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!dir || !GetFileInformationByHandle(dir.get(), &info[i])) return false;
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

TEST(UnpackedArchiveNotice, TemporaryDirectoryIsTheSystemsInItsLongFormWithoutATrailingSeparator) {
    const std::string temp = temporaryDirectory();
    ASSERT_FALSE(temp.empty());
    EXPECT_NE(temp.back(), '\\');
    const DWORD attributes = GetFileAttributesW(widenFilePath(temp).c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    wchar_t system[MAX_PATH + 1]{};
    ASSERT_NE(GetTempPathW(MAX_PATH + 1, system), 0u);
    EXPECT_TRUE(sameDirectory(widen(temp), system)) << temp << " / " << narrow(system);
}

TEST(UnpackedArchiveNotice, ShowsOnceOverTheOwnerForAFolderExplorerUnpackedAZipInto) {
    test::TestWindow window;
    ShowWindow(window.hwnd(), SW_SHOW);
    BoxSeen seen;
    bool shown = false;
    {
        BoxWatcher watcher(seen, IDOK);
        shown = warnWhenRunFromUnpackedArchive(window.hwnd(), temporaryDirectory() + "\\Temp1_Vorsk-1.1-x64.zip");
    }
    EXPECT_TRUE(shown);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.owner, window.hwnd());
    EXPECT_EQ(seen.title, L"友情提醒");
    EXPECT_EQ(seen.text, widen(kUnpackedArchiveNotice));
    EXPECT_TRUE(seen.hasIcon);
}

TEST(UnpackedArchiveNotice, AFolderGivenByItsShortNameIsRecognised) {
    const std::wstring folder = widen(temporaryDirectory()) + L"\\Temp1_Vorsk-1.1-x64.zip";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    const OnScopeExit removed([&] { RemoveDirectoryW(folder.c_str()); });
    wchar_t buffer[MAX_PATH + 1]{};
    const DWORD n = GetShortPathNameW(folder.c_str(), buffer, MAX_PATH + 1);
    ASSERT_GT(n, 0u);
    const std::wstring shortName(buffer, n);
    if (shortName == folder) GTEST_SKIP() << "the file system gives no 8.3 names here";
    test::TestWindow window;
    BoxSeen seen;
    bool shown = false;
    {
        BoxWatcher watcher(seen, IDOK);
        shown = warnWhenRunFromUnpackedArchive(window.hwnd(), narrow(shortName));
    }
    EXPECT_TRUE(shown) << narrow(shortName);
}

TEST(UnpackedArchiveNotice, NothingShowsForAnOrdinaryFolder) {
    test::TestWindow window;
    BoxSeen seen;
    const std::string temp = temporaryDirectory();
    for (const std::string& runDirectory : {std::string("C:\\工具\\连点器"), temp, temp + "\\Vorsk-1.1-x64",
                                            std::string("C:\\下载\\Temp1_Vorsk-1.1-x64.zip")}) {
        BoxWatcher watcher(seen, IDOK);
        EXPECT_FALSE(warnWhenRunFromUnpackedArchive(window.hwnd(), runDirectory)) << runDirectory;
    }
    EXPECT_FALSE(seen.found);
}

}  // namespace
}  // namespace vorsk
