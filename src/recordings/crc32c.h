// CRC-32C (Castagnoli, reflected polynomial 0x82F63B78), the checksum of record files.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorsk {

// Continues `crc` (0 to start) over `bytes`: crc32c(crc32c(0, a), b) == crc32c(0, a + b).
std::uint32_t crc32c(std::uint32_t crc, std::string_view bytes);

}  // namespace vorsk
