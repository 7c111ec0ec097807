// Shared by the fuzz target and its seed writer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/crc32c.h"

namespace vorsk::fuzzing {

inline std::uint32_t getU32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return v;
}

inline void putU32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// Puts the prefix, records and head checksums right for whatever the sizes say (see
// docs/RECORD_FILE_FORMAT.md); leaves too short an input alone.
inline void fixChecksums(std::string& s) {
    if (s.size() < 16) return;
    putU32(s, 12, crc32c(0, std::string_view(s).substr(0, 12)));
    if (s.size() < 40) return;
    const std::uint64_t descriptors = std::uint64_t{getU32(s, 16)} * 24;
    const std::size_t end = static_cast<std::size_t>(std::min<std::uint64_t>(40 + descriptors, s.size()));
    putU32(s, 32, crc32c(0, std::string_view(s).substr(end)));
    const std::uint32_t crc = crc32c(0, std::string_view(s).substr(16, 20));
    putU32(s, 36, crc32c(crc, std::string_view(s).substr(40, end - 40)));
}

}  // namespace vorsk::fuzzing
