#include "shell/skin_library_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/wide.h"
#include "storage/failure_log.h"
#include "storage/failure_log_win.h"

namespace vorsk {
namespace {

namespace fs = std::filesystem;

struct SkinAttachCall {  // as the stub records it
    int calls;
    const void* skin;
    int length;
    const char* password;
    int arg4, arg5, arg6;
};

fs::path testDirectory() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return fs::path(self).parent_path();
}

class SkinLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               (L"vorsk-skin-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64()));
        runDir = root / L"运行";
        systemDir = root / L"system32";
        fs::create_directories(runDir);
        fs::create_directories(systemDir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);  // loaded copies stay behind; the prefix is thrown away
    }
    // Puts a copy of a stub (or of any bytes) at `dir`\SkinH_EL.dll and returns its path.
    static std::string placeStub(const fs::path& dir, const wchar_t* stub) {
        fs::copy_file(testDirectory() / stub, dir / L"SkinH_EL.dll", fs::copy_options::overwrite_existing);
        return narrow((dir / L"SkinH_EL.dll").wstring());
    }
    static HMODULE loaded(const std::string& path) { return GetModuleHandleW(widen(path).c_str()); }
    template <typename Fn>
    static Fn stubEntry(const std::string& path, const char* name) {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(loaded(path), name)));
    }

    fs::path root, runDir, systemDir;
    std::array<std::byte, 3912> skin{std::byte{'.'}, std::byte{'S'}, std::byte{'H'}, std::byte{'E'}};
};

TEST_F(SkinLibraryTest, LookupFindsTheSystemCopyFirst) {
    const std::string run = narrow(runDir.wstring()), sys = narrow(systemDir.wstring());
    EXPECT_EQ(locateSkinLibraryIn(run, sys), "");
    const std::string runCopy = placeStub(runDir, L"skin_library_stub.dll");
    EXPECT_EQ(locateSkinLibraryIn(run, sys), runCopy);
    const std::string systemCopy = placeStub(systemDir, L"skin_library_stub.dll");
    EXPECT_EQ(locateSkinLibraryIn(run, sys), systemCopy);
    EXPECT_EQ(locateSkinLibraryIn(run, sys + "\\"), systemCopy);  // no doubled backslash

    // The real lookup uses the run directory and the system directory, and empties a stale value.
    ProgramValues values;
    values.runDirectory = run;
    values.skinLibraryPath = "stale";
    locateSkinLibrary(values);
    EXPECT_EQ(values.skinLibraryPath, runCopy);
}

TEST_F(SkinLibraryTest, AttachesTheSkinAndReportsTheResult) {
    const std::string path = placeStub(systemDir, L"skin_library_stub.dll");
    ASSERT_EQ(loaded(path), nullptr);
    EXPECT_EQ(applySkin(path, skin), 1);
    ASSERT_NE(loaded(path), nullptr);
    const auto* call = stubEntry<const SkinAttachCall* (*)()>(path, "StubLastCall")();
    EXPECT_EQ(call->calls, 1);
    EXPECT_EQ(call->skin, skin.data());
    EXPECT_EQ(call->length, 3912);
    EXPECT_EQ(call->password, nullptr);
    EXPECT_EQ(call->arg4, 0);
    EXPECT_EQ(call->arg5, 0);
    EXPECT_EQ(call->arg6, 0);

    // Any non-zero result counts as failure.
    for (int result : {1, -1, 7}) {
        stubEntry<void (*)(int)>(path, "StubSetResult")(result);
        EXPECT_EQ(applySkin(path, skin), 0) << result;
    }
    EXPECT_EQ(call->calls, 4);
}

// A library that is there but cannot be used is written to the failure log, one line each with
// the system's reason; no library at all is the usual case and writes nothing.
TEST_F(SkinLibraryTest, EveryFailureGivesZeroAndOnlyAnUnusableLibraryIsLogged) {
    fs::remove(widen(failureLogPath()));
    const auto logLines = [] { return lastFailureLines(failureLogPath(), 100); };

    const std::string withoutEntry = placeStub(runDir, L"skin_library_without_entry.dll");
    EXPECT_EQ(applySkin(withoutEntry, skin), 0);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines().back().find(" skin: GetProcAddress SkinH_AttachRes in "), std::string::npos) << logLines().back();

    const fs::path junkDir = root / L"junk";
    fs::create_directories(junkDir);
    std::ofstream(junkDir / L"SkinH_EL.dll", std::ios::binary) << "MZ this is not a library";
    EXPECT_EQ(applySkin(narrow((junkDir / L"SkinH_EL.dll").wstring()), skin), 0);
    ASSERT_EQ(logLines().size(), 2u);
    EXPECT_NE(logLines().back().find(" skin: LoadLibraryW "), std::string::npos) << logLines().back();
    EXPECT_NE(logLines().back().find("SkinH_EL.dll: "), std::string::npos) << logLines().back();

    const fs::path directoryDir = root / L"dir";
    fs::create_directories(directoryDir / L"SkinH_EL.dll");
    EXPECT_EQ(applySkin(narrow((directoryDir / L"SkinH_EL.dll").wstring()), skin), 0);

    EXPECT_EQ(applySkin("", skin), 0);
    EXPECT_EQ(applySkin(narrow((root / L"missing" / L"SkinH_EL.dll").wstring()), skin), 0);
    // A bare name is never searched for.
    EXPECT_EQ(applySkin("SkinH_EL.dll", skin), 0);
    EXPECT_EQ(logLines().size(), 2u);
    fs::remove(widen(failureLogPath()));

    // No skin to hand over: the library is not even loaded.
    const std::string path = placeStub(systemDir, L"skin_library_stub.dll");
    EXPECT_EQ(applySkin(path, {}), 0);
    EXPECT_EQ(loaded(path), nullptr);
    // This test program packages no skin, so the program's own call loads nothing either.
    ProgramValues values;
    values.skinLibraryPath = path;
    EXPECT_EQ(applySkin(values), 0);
    EXPECT_EQ(loaded(path), nullptr);
}

TEST_F(SkinLibraryTest, FindsThePackagedSkinResource) {
    EXPECT_TRUE(packagedSkin().empty());  // this test program packages none
    // The stub carries one, packaged as Vorsk.exe packages its skin.
    const std::string path = placeStub(runDir, L"skin_library_stub.dll");
    const HMODULE stub = LoadLibraryW(widen(path).c_str());
    ASSERT_NE(stub, nullptr);
    const auto packaged = packagedSkin(stub);
    ASSERT_EQ(packaged.size(), 64u);
    EXPECT_EQ(std::memcmp(packaged.data(), ".SHE", 4), 0);
    EXPECT_EQ(applySkin(path, packaged), 1);
    EXPECT_EQ(stubEntry<const SkinAttachCall* (*)()>(path, "StubLastCall")()->length, 64);
}

}  // namespace
}  // namespace vorsk
