// Vorsk.ini as one running copy keeps it: read once at start, written whole and atomically over
// what the file holds then, so that two copies each keep the options the other changed.
#pragma once

#include <cstddef>
#include <string>

#include "settings/settings.h"
#include "storage/status.h"

namespace vorsk {

// A settings file beyond this is no file of ours: it is set aside like one that is no text.
inline constexpr std::size_t kSettingsFileLimit = 1024 * 1024;

struct LoadedSettings {
    Settings settings;
    // The file was damaged (no text, or far too large): the settings are the defaults, and the
    // file is now "<file>.bad" (replacing an older one) when it could be renamed. `damage` says
    // why, for the log.
    bool damaged = false;
    bool setAside = false;
    std::string damage;
};

class SettingsStore {
public:
    explicit SettingsStore(std::string path) : path_(std::move(path)) {}

    // Reads the file; none (or one that cannot be read now) gives the defaults. Creates nothing;
    // a damaged file is renamed only when `setAsideDamaged`.
    LoadedSettings load(bool setAsideDamaged = true);

    // Writes `mine` over the file as it is now: each option `mine` changed since this copy last
    // loaded or saved it wins, every other keeps the file's value. Either the whole new file is in
    // place or the old one stays (writeFailed with the file as subject).
    Status save(const Settings& mine);

    // What this copy last loaded or saved: an unchanged `mine` needs no write.
    const Settings& base() const { return base_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    Settings base_;
};

}  // namespace vorsk
