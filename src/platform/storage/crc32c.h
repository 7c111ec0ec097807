// CRC-32C (Castagnoli, reflected polynomial 0x82F63B78), the checksum of record files.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorsk {

// Continues `crc` (0 to start) over `bytes`: crc32c(crc32c(0, a), b) == crc32c(0, a + b).
// Uses the processor's CRC32 instruction where there is one (x86 with SSE 4.2).
std::uint32_t crc32c(std::uint32_t crc, std::string_view bytes);

// The same by table lookups, for processors without the instruction.
std::uint32_t crc32cByTable(std::uint32_t crc, std::string_view bytes);

}  // namespace vorsk
