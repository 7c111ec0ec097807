#include "common/long_path.h"

#include <gtest/gtest.h>

#include <string>

namespace vorsk {
namespace {

// A segment long enough to carry any path past the threshold on its own.
const std::string kLong(kLongPathFrom, 'd');

// Shared by the prefixing and unprefixing tests: an input path and the exact result expected.
struct Case {
    const char* what;
    std::string path;
    std::string expected;
};

// The threshold is inclusive. "C:\" is 3 units, so adding kLongPathFrom - 3 letters reaches it
// exactly, while one letter fewer, in the next test, stays unchanged. Dot-dot may climb back to
// the drive root or the share, but no further.
TEST(ExtendedLengthPath, LongAbsolutePathsArePrefixedInTheFormTheSystemWouldResolve) {
    const Case cases[] = {
        {"drive path", "C:\\" + kLong + "\\a.EDB", "\\\\?\\C:\\" + kLong + "\\a.EDB"},
        {"lower-case drive", "d:\\" + kLong, "\\\\?\\d:\\" + kLong},
        {"forward slashes", "C:/" + kLong + "/config/a.EDB", "\\\\?\\C:\\" + kLong + "\\config\\a.EDB"},
        {"mixed and repeated separators", "C:\\\\" + kLong + "//\\x", "\\\\?\\C:\\" + kLong + "\\x"},
        {"trailing separator", "C:\\" + kLong + "\\", "\\\\?\\C:\\" + kLong},
        {"dot segments", "C:\\.\\" + kLong + "\\.\\x\\.", "\\\\?\\C:\\" + kLong + "\\x"},
        {"dot-dot segments", "C:\\" + kLong + "\\x\\..\\y\\z\\..\\..\\w", "\\\\?\\C:\\" + kLong + "\\w"},
        {"dot-dot back to the root", "C:\\" + kLong + "\\..", "\\\\?\\C:\\"},
        {"dots inside names", "C:\\" + kLong + "\\..a\\b..c\\.d", "\\\\?\\C:\\" + kLong + "\\..a\\b..c\\.d"},
        {"UNC path", "\\\\server\\share\\" + kLong + "\\x", "\\\\?\\UNC\\server\\share\\" + kLong + "\\x"},
        {"UNC with slashes", "//server/share/" + kLong, "\\\\?\\UNC\\server\\share\\" + kLong},
        {"UNC dot-dot stops at the share", "\\\\server\\share\\" + kLong + "\\..\\x", "\\\\?\\UNC\\server\\share\\x"},
        {"exactly the threshold", "C:\\" + std::string(kLongPathFrom - 3, 'e'),
         "\\\\?\\C:\\" + std::string(kLongPathFrom - 3, 'e')},
    };
    for (const Case& c : cases) EXPECT_EQ(extendedLengthPath(c.path), c.expected) << c.what;
}

// Untouched forms include relative, drive-relative and rooted paths, other namespaces, and paths
// whose resolution could differ from the system's. Examples of the last are dot-dot above the
// root, segments ending in a dot or space (which Win32 strips), and three dots.
TEST(ExtendedLengthPath, EverythingElseIsHandedOverUnchanged) {
    // 100 Chinese characters: 300 UTF-8 bytes, but 100 UTF-16 code units, which is what Win32 counts.
    std::string chinese;
    for (int i = 0; i < 100; ++i) chinese += "录";
    struct Unchanged {
        const char* what;
        std::string path;
    };
    const Unchanged cases[] = {
        {"short drive path", "C:\\a\\..\\b/c"},
        {"one below the threshold", "C:\\" + std::string(kLongPathFrom - 4, 'e')},
        {"short in UTF-16 though long in UTF-8", "C:\\" + chinese + "\\a.EDB"},
        {"already prefixed", "\\\\?\\C:\\" + kLong + "\\..\\x"},
        {"already prefixed UNC", "\\\\?\\UNC\\server\\share\\" + kLong},
        {"device namespace", "\\\\.\\C:\\" + kLong},
        {"relative", kLong + "\\x"},
        {"relative with dots", ".\\" + kLong + "\\..\\x"},
        {"drive-relative", "C:" + kLong},
        {"rooted without a drive", "\\" + kLong},
        {"NT object path", "\\??\\C:\\" + kLong},
        {"dot-dot above the drive root", "C:\\..\\" + kLong},
        {"dot-dot above the root later on", "C:\\" + kLong + "\\..\\..\\x"},
        {"dot-dot above the share", "\\\\server\\share\\..\\" + kLong},
        {"UNC without a share", "\\\\server\\\\" + kLong},
        {"UNC with a dot for a server", "\\\\.." + std::string("\\share\\") + kLong},
        {"segment ending in a dot", "C:\\" + kLong + "\\name.\\x"},
        {"last segment ending in a space", "C:\\" + kLong + "\\name "},
        {"segment of three dots", "C:\\" + kLong + "\\...\\x"},
        {"empty"},
        {"drive letter that is no letter", "1:\\" + kLong},
    };
    for (const Unchanged& c : cases) EXPECT_EQ(extendedLengthPath(c.path), c.path) << c.what;
}

TEST(ExtendedLengthPath, WidenedForTheCall) {
    // A short path is widened without a prefix, and its Chinese characters survive the change from
    // UTF-8 to UTF-16.
    EXPECT_EQ(widenFilePath("C:\\录制\\a.EDB"), L"C:\\录制\\a.EDB");
    // kLong is all ASCII, so copying its bytes one by one gives its wide form.
    EXPECT_EQ(widenFilePath("C:/" + kLong), L"\\\\?\\C:\\" + std::wstring(kLong.begin(), kLong.end()));
}

TEST(WithoutExtendedPrefix, GivesTheOrdinaryForm) {
    const Case cases[] = {
        {"drive", "\\\\?\\C:\\Temp\\x", "C:\\Temp\\x"},
        {"UNC", "\\\\?\\UNC\\server\\share\\x", "\\\\server\\share\\x"},
        {"UNC in lower case", "\\\\?\\unc\\server\\share", "\\\\server\\share"},
        {"ordinary already", "C:\\Temp", "C:\\Temp"},
        {"device namespace stays", "\\\\.\\C:\\x", "\\\\.\\C:\\x"},
        {"volume name stays", "\\\\?\\Volume{0}\\x", "\\\\?\\Volume{0}\\x"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(withoutExtendedPrefix(c.path), c.expected) << c.what;
    // A long path comes back to what was put in once it was in its resolved form.
    const std::string ordinary = "C:\\" + kLong + "\\a.EDB";
    // The round trip holds only for a path already in resolved form. One with slashes or dot
    // segments would come back resolved instead.
    EXPECT_EQ(withoutExtendedPrefix(extendedLengthPath(ordinary)), ordinary);
}

}  // namespace
}  // namespace vorsk
