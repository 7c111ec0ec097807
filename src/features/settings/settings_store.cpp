#include "settings/settings_store.h"

#include <array>
#include <string_view>

#include "settings/settings_file.h"
#include "storage/file_store.h"

namespace vorsk {

namespace {

struct FileRead {
    SettingsRead read;
    bool tooLarge = false;
};

// The file as it is now, held locked until `lock` goes; a missing or unreadable file reads as
// the defaults.
FileRead readFile(const std::string& path, FileLock& lock) {
    FileRead out;
    std::string bytes;
    if (!lockFile(path, lock).ok()) return out;
    const Status read = readLockedFile(lock, kSettingsFileLimit, bytes);
    if (read.code() == StatusCode::tooLarge) {
        out.tooLarge = true;
        out.read.damaged = true;
        out.read.damage = "larger than " + std::to_string(kSettingsFileLimit) + " bytes";
        return out;
    }
    if (read.ok()) out.read = readSettingsText(bytes);
    return out;
}

}  // namespace

LoadedSettings SettingsStore::load(bool setAsideDamaged) {
    LoadedSettings loaded;
    FileRead file;
    {
        FileLock lock;
        file = readFile(path_, lock);
    }
    if (file.read.damaged) {
        loaded.damaged = true;
        loaded.setAside = setAsideDamaged && renameReplacing(path_, path_ + ".bad").ok();
        loaded.damage = file.read.damage;
        file.read.settings = Settings{};
    }
    loaded.settings = file.read.settings;
    base_ = loaded.settings;
    return loaded;
}

Status SettingsStore::save(const Settings& mine) {
    FileLock lock;
    const FileRead onDisk = readFile(path_, lock);
    // A file damaged since the start holds nothing to keep.
    const Settings merged = mergeSettings(onDisk.read.damaged ? Settings{} : onDisk.read.settings, base_, mine);
    const std::string text = settingsFileText(merged);
    const std::array<std::string_view, 1> parts{text};
    if (Status written = replaceFile(path_, parts, lock); !written.ok()) return written;
    // Only what this copy shows counts as its own from here: an option the other copy changed
    // stays the other's until this copy changes it too.
    base_ = mine;
    return {};
}

}  // namespace vorsk
