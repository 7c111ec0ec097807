// Every file and folder under a directory with its bytes, and the differences between two such
// pictures: for tests that a file operation left exactly the files it should.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "temp_dir.h"

namespace vorsk::testing {

// Every entry under `dir` (relative path) with its bytes; "<dir>" for a directory.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
    std::map<std::string, std::string> entries;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string name = std::filesystem::relative(e.path(), dir).string();
        entries[name] = e.is_directory() ? "<dir>" : readBytes(e.path().string());
    }
    return entries;
}

// The entries added, removed or changed between two snapshots; "" when there are none.
inline std::string changes(const std::map<std::string, std::string>& before,
                           const std::map<std::string, std::string>& after) {
    std::string out;
    for (const auto& [name, bytes] : before) {
        const auto now = after.find(name);
        if (now == after.end()) out += " removed " + name;
        else if (now->second != bytes) out += " changed " + name;
    }
    for (const auto& [name, bytes] : after)
        if (!before.contains(name)) out += " added " + name;
    return out;
}

}  // namespace vorsk::testing
