#include "common/long_path.h"

#include <optional>
#include <vector>

#include "common/ascii_case.h"
#include "common/text_codec.h"

namespace vorsk {

namespace {

constexpr std::string_view kPrefix = "\\\\?\\";
constexpr std::string_view kUncPrefix = "\\\\?\\UNC\\";

constexpr bool isSeparator(char c) { return c == '\\' || c == '/'; }
constexpr bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "\\?\", "\\.\" (also with '/'): a device path, which the system takes as it is.
bool isDevicePath(std::string_view path) {
    return path.size() >= 4 && isSeparator(path[0]) && isSeparator(path[1]) && (path[2] == '?' || path[2] == '.') &&
           isSeparator(path[3]);
}

// The next segment of `rest` up to a separator or the end; `rest` keeps what follows the separator.
std::string_view takeSegment(std::string_view& rest) {
    std::size_t end = 0;
    while (end < rest.size() && !isSeparator(rest[end])) ++end;
    const std::string_view segment = rest.substr(0, end);
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    return segment;
}

// The segments below the root with "." and ".." resolved and empty ones (repeated or trailing
// separators) dropped; none when the prefixed form would name another file than the system does.
std::optional<std::vector<std::string_view>> resolveSegments(std::string_view rest) {
    std::vector<std::string_view> kept;
    while (!rest.empty()) {
        const std::string_view segment = takeSegment(rest);
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            if (kept.empty()) return std::nullopt;
            kept.pop_back();
            continue;
        }
        if (segment.back() == '.' || segment.back() == ' ') return std::nullopt;
        kept.push_back(segment);
    }
    return kept;
}

}  // namespace

std::string extendedLengthPath(std::string_view path) {
    const std::string unchanged(path);
    if (utf8ToUtf16(path).size() < kLongPathFrom || isDevicePath(path)) return unchanged;

    std::string out;
    std::string_view rest;
    if (path.size() >= 3 && isAsciiLetter(path[0]) && path[1] == ':' && isSeparator(path[2])) {
        out = kPrefix;
        out += path.substr(0, 2);
        rest = path.substr(3);
    } else if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        // \\server\share is the root: neither may be empty, and ".." never climbs above the share.
        rest = path.substr(2);
        const std::string_view server = takeSegment(rest);
        const std::string_view share = takeSegment(rest);
        if (server.empty() || share.empty() || server == "." || server == ".." || share == "." || share == "..")
            return unchanged;
        out = kUncPrefix;
        out += server;
        out += '\\';
        out += share;
    } else {
        return unchanged;  // relative to the current directory or the current drive
    }

    const auto segments = resolveSegments(rest);
    if (!segments) return unchanged;
    if (segments->empty()) out += '\\';  // the root itself: "\\?\C:\"
    for (const std::string_view segment : *segments) {
        out += '\\';
        out += segment;
    }
    return out;
}

std::string withoutExtendedPrefix(std::string_view path) {
    if (path.size() >= kUncPrefix.size() && equalIgnoringAsciiCase(path.substr(0, kUncPrefix.size()), kUncPrefix))
        return "\\\\" + std::string(path.substr(kUncPrefix.size()));
    if (path.size() >= kPrefix.size() + 2 && path.substr(0, kPrefix.size()) == kPrefix &&
        isAsciiLetter(path[kPrefix.size()]) && path[kPrefix.size() + 1] == ':')
        return std::string(path.substr(kPrefix.size()));
    return std::string(path);
}

}  // namespace vorsk
