// Putting a record file's checksums right after its bytes were tampered with, so that a test or
// the fuzzer reaches the checks that stand behind the checksums.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/crc32c.h"
#include "storage/little_endian.h"
#include "storage/record_format.h"

namespace vorsk::testing {

// Puts the prefix, records and head checksums right for whatever the sizes say; leaves what is
// too short to hold a checksum alone.
inline void fixRecordFileChecksums(std::string& s) {
    using namespace record_format;
    const auto store = [&s](std::size_t at, std::uint32_t v) { storeLittleEndian(s.data() + at, v); };
    if (s.size() < kPrefixSize) return;
    store(kPrefixChecksumAt, crc32c(0, std::string_view(s).substr(0, kPrefixChecksumAt)));
    if (s.size() < kFixedHeadSize) return;
    const std::uint64_t descriptors =
        std::uint64_t{loadLittleEndian<std::uint32_t>(s.data() + kFieldCountAt)} * kDescriptorSize;
    const auto end = static_cast<std::size_t>(std::min<std::uint64_t>(kFixedHeadSize + descriptors, s.size()));
    store(kRecordsChecksumAt, crc32c(0, std::string_view(s).substr(end)));  // the head checksum covers it
    const std::uint32_t crc = crc32c(0, std::string_view(s).substr(kPrefixSize, kHeadChecksumAt - kPrefixSize));
    store(kHeadChecksumAt, crc32c(crc, std::string_view(s).substr(kFixedHeadSize, end - kFixedHeadSize)));
}

}  // namespace vorsk::testing
