/*
 * Checks runsFromUnpackedArchive, which decides from the run directory and the temporary directory
 * whether the program runs from a folder an archiver unpacked into. A case is true only when the
 * folder directly below the temporary folder, or a folder inside it, has one of three name
 * patterns. Letter case, slash direction, repeated separators and a trailing separator make no
 * difference. Any other place or name, or an empty directory on either side, gives false.
 */
#include "recordings/unpacked_archive.h"

#include <gtest/gtest.h>

namespace vorsk {
namespace {

// Given without a trailing separator; one case passes the same folder with one, and both must
// match.
constexpr char kTemp[] = "C:\\Users\\张三\\AppData\\Local\\Temp";

// `what` labels the case in failure output; `expected` is the verdict for this pair of
// directories.
struct Case {
    const char* what;
    const char* runDirectory;
    const char* tempDirectory;
    bool expected;
};

TEST(RunsFromUnpackedArchive, FoldersArchiversUnpackIntoAreRecognisedOnlyInTheTemporaryFolder) {
    // The patterns the true cases show are Temp, a number, an underscore, at least one character
    // and .zip; Rar$EX followed by more characters; and 7zO followed by more characters. A folder
    // with a matching name one level deeper in temp does not count.
    const Case cases[] = {
        // Unpacked by Explorer, WinRAR or 7-Zip.
        {"Explorer's zip folder", "C:\\Users\\张三\\AppData\\Local\\Temp\\Temp1_Vorsk-1.1-x64.zip", kTemp, true},
        {"a later number", "C:\\Users\\张三\\AppData\\Local\\Temp\\Temp12_工具.zip", kTemp, true},
        {"a folder inside the zip", "C:\\Users\\张三\\AppData\\Local\\Temp\\Temp1_v.zip\\Vorsk-1.1\\bin", kTemp, true},
        {"WinRAR", "C:\\Users\\张三\\AppData\\Local\\Temp\\Rar$EXa4812.20375", kTemp, true},
        {"7-Zip", "C:\\Users\\张三\\AppData\\Local\\Temp\\7zO8A3B1C2D", kTemp, true},
        {"case ignored", "c:\\USERS\\张三\\appdata\\LOCAL\\temp\\TEMP1_VORSK.ZIP", kTemp, true},
        {"rar$ex in lower case", "C:\\Users\\张三\\AppData\\Local\\Temp\\rar$exb12.3", kTemp, true},
        {"forward slashes", "C:/Users/张三/AppData/Local/Temp/Temp1_Vorsk.zip/", kTemp, true},
        {"temp given with a trailing separator", "C:\\Users\\张三\\AppData\\Local\\Temp\\7zO1", "C:\\Users\\张三\\AppData\\Local\\Temp\\", true},
        {"repeated separators", "C:\\Users\\\\张三\\AppData\\Local\\Temp\\\\Temp1_a.zip", kTemp, true},
        {"UNC temporary folder", "\\\\srv\\home\\tmp\\Temp1_a.zip", "\\\\srv\\home\\tmp", true},

        // Anywhere else, or not named so.
        {"the temporary folder itself", kTemp, kTemp, false},
        {"the temporary folder with a separator", "C:\\Users\\张三\\AppData\\Local\\Temp\\", kTemp, false},
        {"a plain folder in temp", "C:\\Users\\张三\\AppData\\Local\\Temp\\Vorsk", kTemp, false},
        {"a zip folder elsewhere", "D:\\下载\\Temp1_Vorsk-1.1-x64.zip", kTemp, false},
        {"a zip folder deeper in temp", "C:\\Users\\张三\\AppData\\Local\\Temp\\x\\Temp1_Vorsk.zip", kTemp, false},
        {"a WinRAR-like folder elsewhere", "D:\\Rar$EXa1.2", kTemp, false},
        {"a folder whose name starts like temp", "C:\\Users\\张三\\AppData\\Local\\Temp2\\Temp1_a.zip", kTemp, false},
        {"a sibling of temp", "C:\\Users\\张三\\AppData\\Local\\Temp1_a.zip", kTemp, false},
        {"another drive", "D:\\Users\\张三\\AppData\\Local\\Temp\\Temp1_a.zip", kTemp, false},
        {"leading separators differ", "\\\\Users\\张三\\AppData\\Local\\Temp\\Temp1_a.zip", "Users\\张三\\AppData\\Local\\Temp", false},
        {"no number after Temp", "C:\\Users\\张三\\AppData\\Local\\Temp\\Temp_a.zip", kTemp, false},
        {"no underscore", "C:\\Users\\张三\\AppData\\Local\\Temp\\Temp1a.zip", kTemp, false},
        {"not a zip", "C:\\Users\\张三\\AppData\\Local\\Temp\\Temp1_a.rar", kTemp, false},
        {"nothing before .zip", "C:\\Users\\张三\\AppData\\Local\\Temp\\Temp1_.zip", kTemp, false},
        {"bare Rar$EX", "C:\\Users\\张三\\AppData\\Local\\Temp\\Rar$EX", kTemp, false},
        {"bare 7zO", "C:\\Users\\张三\\AppData\\Local\\Temp\\7zO", kTemp, false},
        {"no temporary folder known", "C:\\Temp\\Temp1_a.zip", "", false},
        {"no run directory known", "", kTemp, false},
    };
    // The label is streamed because many rows share the same temporary folder and differ only in
    // the run directory.
    for (const Case& c : cases)
        EXPECT_EQ(runsFromUnpackedArchive(c.runDirectory, c.tempDirectory), c.expected) << c.what;
}

}  // namespace
}  // namespace vorsk
