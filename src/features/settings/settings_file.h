// Vorsk.ini, the settings file beside the executable: its text, read and written here; where it
// lives, when it is written and what a failure tells the user are the caller's (docs/SETTINGS.md
// describes the whole).
//
// Written as UTF-8 with a byte-order mark and CRLF line ends, which Notepad reads and keeps. Read
// forgivingly, a line at a time: what a person may have broken by hand costs that one option its
// default and nothing more.
#pragma once

#include <string>
#include <string_view>

#include "settings/settings.h"

namespace vorsk {

inline constexpr char kSettingsFileName[] = "Vorsk.ini";
inline constexpr char kDamagedSettingsFileName[] = "Vorsk.ini.bad";

// The file's whole text: the mark, a few comment lines, then [General], [Window] (only when there
// is a position), [AutoClick], [Replay] and [Keys]. Keys are stored as virtual-key codes.
std::string settingsFileText(const Settings& settings);

struct SettingsRead {
    Settings settings;
    // The bytes are no text (neither UTF-8, UTF-16 with its mark nor GBK, or they hold a NUL):
    // the settings are the defaults, and the caller sets the file aside.
    bool damaged = false;
    std::string damage;  // for the log: why the bytes are no text, and at which line
};

// Reads the bytes of the file; no bytes (an empty or missing file) give the defaults. Section and
// key names match in any letter case, blanks around names and values do not count, a later
// duplicate wins, and lines that are no section, key=value, comment (';' or '#') or blank are
// skipped. A missing, unknown, unreadable or out-of-range value gives its option the default;
// a value is read whole (no comment after it). Activity keys the settings dialog would refuse
// on their own get their defaults; record and replay keys that share a main key both get theirs.
SettingsRead readSettingsText(std::string_view bytes);

// Two copies of the program write one file. Each option that `mine` changed since `base` (what
// this copy last read or wrote) is taken from `mine`, every other from `onDisk` (what is in the
// file now), so that neither copy undoes the other's changes. An option is taken whole: the
// window position, and an activity key with its modifiers.
Settings mergeSettings(const Settings& onDisk, const Settings& base, const Settings& mine);

}  // namespace vorsk
