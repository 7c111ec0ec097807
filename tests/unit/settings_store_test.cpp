// Vorsk.ini on disk: read at start, a damaged file set aside, written whole, and two running
// copies that each keep what the other changed.
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "settings/settings_file.h"
#include "shared/status_assertions.h"
#include "support/temp_dir.h"

namespace vorsk {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

TEST(SettingsStore, NoFileGivesTheDefaultsAndCreatesNothingUntilASave) {
    TempDir dir;
    const std::string ini = dir.file("Vorsk.ini");
    SettingsStore store(ini);
    const LoadedSettings loaded = store.load();
    EXPECT_EQ(loaded.settings, Settings{});
    EXPECT_FALSE(loaded.damaged);
    EXPECT_FALSE(std::filesystem::exists(ini));

    Settings changed;
    changed.replayCount = 7;
    changed.mode = HotkeyMode::recordReplay;
    ASSERT_OK(store.save(changed));
    EXPECT_EQ(readBytes(ini), settingsFileText(changed));
    EXPECT_EQ(SettingsStore(ini).load().settings, changed);
}

// Bytes that are no text, or a file far beyond any settings file, are set aside as ".bad"
// (replacing an older one) and cost every option its default; the next save writes a new file.
TEST(SettingsStore, ADamagedFileIsSetAside) {
    for (const std::string& bytes : {std::string("\xFF\xFE\x00\xD8[General]", 11), std::string("[General]\r\nMode=record\r\n\x80\x20"),
                                     std::string(kSettingsFileLimit + 1, ';')}) {
        TempDir dir;
        const std::string ini = dir.file("Vorsk.ini");
        writeBytes(ini, bytes);
        writeBytes(ini + ".bad", "older");
        SettingsStore store(ini);
        const LoadedSettings loaded = store.load();
        EXPECT_TRUE(loaded.damaged);
        EXPECT_TRUE(loaded.setAside);
        EXPECT_FALSE(loaded.damage.empty());
        EXPECT_EQ(loaded.settings, Settings{});
        EXPECT_FALSE(std::filesystem::exists(ini));
        EXPECT_EQ(readBytes(ini + ".bad"), bytes);
        ASSERT_OK(store.save(Settings{}));
        EXPECT_EQ(readBytes(ini), settingsFileText(Settings{}));
    }
}

// Two copies started from one file: each save keeps the options the other copy changed, and an
// option both changed is the later writer's.
TEST(SettingsStore, TwoCopiesKeepEachOthersChanges) {
    TempDir dir;
    const std::string ini = dir.file("Vorsk.ini");
    SettingsStore first(ini), second(ini);
    Settings a = first.load().settings, b = second.load().settings;

    a.intervalSeconds = 0.5f;
    ASSERT_OK(first.save(a));
    b.replayCount = 3;
    b.randomExtra = true;
    ASSERT_OK(second.save(b));
    a.endless = true;  // the first copy saves again, still showing the old count
    ASSERT_OK(first.save(a));

    Settings expected;
    expected.intervalSeconds = 0.5f;
    expected.replayCount = 3;
    expected.randomExtra = true;
    expected.endless = true;
    EXPECT_EQ(SettingsStore(ini).load().settings, expected);

    b.intervalSeconds = 2.0f;  // both changed it: the later save wins
    ASSERT_OK(second.save(b));
    expected.intervalSeconds = 2.0f;
    EXPECT_EQ(SettingsStore(ini).load().settings, expected);
}

TEST(SettingsStore, AFileThatCannotBeWrittenKeepsTheOldOne) {
    TempDir dir;
    const std::string ini = dir.file("missing-dir/Vorsk.ini");
    SettingsStore store(ini);
    (void)store.load();
    Settings changed;
    changed.replayCount = 2;
    EXPECT_EQ(store.save(changed).code(), StatusCode::writeFailed);
    EXPECT_FALSE(std::filesystem::exists(ini));
}

}  // namespace
}  // namespace vorsk
