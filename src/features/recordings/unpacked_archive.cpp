#include "recordings/unpacked_archive.h"

#include <string>
#include <vector>

#include "common/ascii_case.h"

namespace vorsk {

namespace {

constexpr bool isSeparator(char c) { return c == '\\' || c == '/'; }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The path's leading separators ("\\" of a UNC path) and then its segments, ASCII lowered.
struct Segments {
    std::size_t leadingSeparators = 0;
    std::vector<std::string> names;
};

Segments segmentsOf(std::string_view path) {
    Segments out;
    while (out.leadingSeparators < path.size() && isSeparator(path[out.leadingSeparators])) ++out.leadingSeparators;
    std::string current;
    for (std::size_t i = out.leadingSeparators; i <= path.size(); ++i) {
        if (i == path.size() || isSeparator(path[i])) {
            if (!current.empty()) out.names.push_back(std::move(current));
            current.clear();
        } else {
            current += asciiLower(path[i]);
        }
    }
    return out;
}

bool startsWith(std::string_view s, std::string_view start) { return s.substr(0, start.size()) == start; }
bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The name of a folder an archiver unpacks into, lower-case.
bool isUnpackFolderName(std::string_view name) {
    // Explorer: "temp" and a number, "_", then the zip's file name.
    if (startsWith(name, "temp")) {
        std::size_t i = 4;
        while (i < name.size() && isDigit(name[i])) ++i;
        if (i > 4 && i < name.size() && name[i] == '_' && endsWith(name.substr(i + 1), ".zip") &&
            name.size() - (i + 1) > 4)
            return true;
    }
    // WinRAR: "rar$ex" and a tag; 7-Zip: "7zo" and a number.
    for (const std::string_view start : {std::string_view("rar$ex"), std::string_view("7zo")})
        if (startsWith(name, start) && name.size() > start.size()) return true;
    return false;
}

}  // namespace

bool runsFromUnpackedArchive(std::string_view runDirectory, std::string_view tempDirectory) {
    const Segments temp = segmentsOf(tempDirectory);
    const Segments run = segmentsOf(runDirectory);
    if (temp.names.empty() || run.leadingSeparators != temp.leadingSeparators ||
        run.names.size() <= temp.names.size())
        return false;
    for (std::size_t i = 0; i < temp.names.size(); ++i)
        if (run.names[i] != temp.names[i]) return false;
    return isUnpackFolderName(run.names[temp.names.size()]);
}

}  // namespace vorsk
