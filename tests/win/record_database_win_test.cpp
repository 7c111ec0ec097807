// The record database on Windows: wide paths, sharing-based locks, MoveFileExW replacement, and a
// writer terminated at random moments.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "common/wide.h"
#include "recordings/locale_clock.h"
#include "shared/status_assertions.h"
#include "shared/stored_recordings.h"
#include "storage/record_database.h"
#include "recordings/recording_files.h"
#include "recordings/recording_index.h"
#include "shared/db_rewrite_loop.h"

namespace vorsk {
namespace {

// A fresh directory (with a Chinese name, to exercise the wide paths) removed afterwards.
class WinTempDir {
public:
    WinTempDir() {
        wchar_t base[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH, base);
        static int counter = 0;
        path_ = std::filesystem::path(base) /
                (L"vorsk-录制-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter));
        std::filesystem::create_directories(path_);
    }
    ~WinTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(std::string_view utf8Name) const { return narrow(path_.wstring()) + "\\" + std::string(utf8Name); }

private:
    std::filesystem::path path_;
};

bool fileExists(const std::string& utf8Path) {
    return GetFileAttributesW(widen(utf8Path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring exeDirectory() {
    wchar_t buffer[MAX_PATH + 1] = {};
    GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return std::filesystem::path(buffer).parent_path().wstring();
}

TEST(RecordDatabaseWin, RoundTripUnderAChinesePathWithTheExtensionRule) {
    WinTempDir dir;
    const std::string path = dir.file("录制20240305090703");
    const EventList events{{0, 2, 257, 0, 0, 0, 119, 16, 0}, {0, 1, 512, -5, 7, 0, 0, 3, 0}};
    ASSERT_OK(saveRecording(path + ".EDB", events));
    EXPECT_TRUE(fileExists(path + ".EDB"));
    EXPECT_FALSE(fileExists(path + ".EDB.tmp"));
    RecordDatabase db;
    ASSERT_OK(db.open(path));  // ".EDB" added by the path rule
    EXPECT_EQ(db.recordCount(), 2u);
    EXPECT_EQ(db.readInteger(field::keyCode), 119);
    EXPECT_OK(db.close());
    const EventList loaded = testing::storedEvents(path + ".EDB");
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1].x, -5);
    EXPECT_EQ(loaded[1].id, 2);
}

TEST(RecordDatabaseWin, AnOpenFileIsLockedAgainstEveryone) {
    WinTempDir dir;
    const std::string path = dir.file("luzhi.edb");
    ASSERT_OK(createEmptyIndex(path));
    RecordDatabase first;
    ASSERT_OK(first.open(path));
    RecordDatabase second;
    EXPECT_EQ(second.open(path).code(), StatusCode::locked);
    EXPECT_FALSE(RecordDatabase::create(path, kIndexSchema).ok());
    // Another program cannot read it meanwhile either.
    const HANDLE other = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(other, INVALID_HANDLE_VALUE);
    if (other != INVALID_HANDLE_VALUE) CloseHandle(other);

    ASSERT_TRUE(first.addBlankRecord());
    ASSERT_TRUE(first.writeText(field::fileName, "录制"));
    ASSERT_OK(first.close());  // replaces the file it held
    ASSERT_OK(second.open(path));
    EXPECT_EQ(second.readText(field::fileName), "录制");
}

TEST(RecordDatabaseWin, AFileAnotherProgramHoldsIsLeftAlone) {
    WinTempDir dir;
    const std::string path = dir.file("luzhi.edb");
    ASSERT_OK(createEmptyIndex(path));
    const HANDLE held = CreateFileW(widen(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    RecordDatabase db;
    EXPECT_EQ(db.open(path).code(), StatusCode::locked);
    IndexStartup done;
    EXPECT_EQ(prepareRecordingIndex(path, {2024, 3, 5, 9, 7, 3}, done), Status(StatusCode::locked, path));
    CloseHandle(held);
    EXPECT_OK(prepareRecordingIndex(path, {2024, 3, 5, 9, 7, 3}, done));
    EXPECT_EQ(done.action, IndexStartup::Action::kept);
}

TEST(RecordDatabaseWin, IndexStartUpCreatesAndSetsAside) {
    WinTempDir dir;
    const std::string path = dir.file("luzhi.edb");
    constexpr CalendarTime kNow{2024, 3, 5, 9, 7, 3};
    IndexStartup done;
    EXPECT_OK(prepareRecordingIndex(path, kNow, done));
    EXPECT_EQ(done.action, IndexStartup::Action::created);
    EXPECT_OK(prepareRecordingIndex(path, kNow, done));
    EXPECT_EQ(done.action, IndexStartup::Action::kept);
    {
        const HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(h, "not an index", 12, &written, nullptr);
        CloseHandle(h);
    }
    EXPECT_OK(prepareRecordingIndex(path, kNow, done));
    EXPECT_EQ(done.action, IndexStartup::Action::setAsideAndCreated);
    EXPECT_EQ(done.setAsidePath, path + ".damaged-20240305090703");
    EXPECT_TRUE(fileExists(done.setAsidePath));
    RecordDatabase db;
    EXPECT_OK(db.open(path));
}

TEST(TimestampTextWin, NowInTheProgramsTwoShapes) {
    const std::string name = formatTimestampNow(3, 0, 2);
    ASSERT_EQ(name.size(), 14u);
    EXPECT_EQ(name.find_first_not_of("0123456789"), std::string::npos);
    const std::string created = formatTimestampNow(1, 0, 2);
    ASSERT_EQ(created.size(), 19u);
    EXPECT_EQ(created[4], '-');
    EXPECT_EQ(created[10], ' ');
    EXPECT_EQ(created[13], ':');
}

TEST(TimestampTextWin, ClockZeroFollowsTheLocale) {
    const CalendarTime afternoon{2024, 3, 5, 15, 4, 5};
    const bool locale24 = localeUses24HourClock();
    EXPECT_EQ(formatTimestamp(afternoon, 1, 3, 0, locale24), locale24 ? "15:04:05" : "03:04:05");
    wchar_t itime[4] = {};
    ASSERT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ITIME, itime, 4), 0);
    EXPECT_EQ(locale24, itime[0] == L'1');
}

TEST(CrashSafetyWin, TerminatedWhileRewritingLeavesOldOrNewContent) {
    WinTempDir dir;
    const std::string path = dir.file("big.EDB");
    ASSERT_TRUE(crashtest::writeFirstGeneration(path));

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    Clock::time_point closing;
    ASSERT_TRUE(crashtest::rewriteOnce(path, [&] { closing = Clock::now(); }));
    const auto end = Clock::now();
    const auto cycle = std::chrono::duration_cast<std::chrono::microseconds>(end - start).count();
    const auto close = std::chrono::duration_cast<std::chrono::microseconds>(end - closing).count();
    ASSERT_EQ(crashtest::generationOf(path), 1);

    const std::wstring helper = exeDirectory() + L"\\vorsk_db_rewriter.exe";
    const std::wstring eventName = L"Local\\vorsk-db-rewriter-" + std::to_wstring(GetCurrentProcessId());
    const HANDLE closingEvent = CreateEventW(nullptr, FALSE, FALSE, eventName.c_str());
    ASSERT_NE(closingEvent, nullptr);

    std::mt19937 rng(20240305);
    std::uniform_int_distribution<long long> anyMoment(0, 3 * cycle);
    std::uniform_int_distribution<long long> closeMoment(0, close + close / 4);
    int seen[2] = {0, 0};
    int leftTemp = 0;
    constexpr int kKills = 40;
    for (int k = 0; k < kKills; ++k) {
        std::wstring commandLine = L"\"" + helper + L"\" \"" + widen(path) + L"\" " + eventName;
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        ASSERT_TRUE(CreateProcessW(helper.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &si, &pi))
            << GetLastError();
        CloseHandle(pi.hThread);
        if (k % 2 == 1) {
            // Bounded: a helper that never gets to its close fails the test instead of hanging it.
            const HANDLE waits[2] = {closingEvent, pi.hProcess};
            ASSERT_EQ(WaitForMultipleObjects(2, waits, FALSE, 120000), WAIT_OBJECT_0) << "the helper never closed";
            std::this_thread::sleep_for(std::chrono::microseconds(closeMoment(rng)));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(anyMoment(rng)));
        }
        ASSERT_TRUE(TerminateProcess(pi.hProcess, 77));
        ASSERT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hProcess);
        ASSERT_EQ(code, 77u) << "the helper stopped by itself";
        ResetEvent(closingEvent);

        if (fileExists(path + ".tmp")) ++leftTemp;
        const int g = crashtest::generationOf(path);
        ASSERT_TRUE(g == 0 || g == 1) << "termination " << k << " left a file that is neither content";
        ++seen[g];
    }
    CloseHandle(closingEvent);
    std::printf("terminations: %d; old/new content after them: %d/%d; a half-written new file was left by %d; "
                "cycle %lld ms, close %lld ms\n",
                kKills, seen[0], seen[1], leftTemp, static_cast<long long>(cycle / 1000),
                static_cast<long long>(close / 1000));
}

}  // namespace
}  // namespace vorsk
