/*
 * Computes CRC-32C two ways with one result: a slicing-by-eight table routine for any processor,
 * and on GCC-compatible x86 builds the SSE 4.2 crc32 instruction, picked at run time by a cached
 * processor check. Both take and return the finished, inverted CRC; the table routine inverts
 * around its loop, while crc32c inverts around byInstruction, since the instruction does neither
 * inversion.
 */
#include "storage/crc32c.h"

#include "storage/little_endian.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define VORSK_CRC32C_INSTRUCTION 1
#include <nmmintrin.h>
#endif

namespace vorsk {

namespace {

// Slicing by eight: t[k][b] is the CRC of byte b followed by k zero bytes. Plain arrays, so that
// even an unoptimised build reads them directly.
struct Tables {
    std::uint32_t t[8][256];
};

constexpr Tables makeTables() {
    Tables tables{};
    auto& t = tables.t;
    for (std::uint32_t b = 0; b < 256; ++b) {
        std::uint32_t c = b;
        // Eight one-bit steps through the reflected polynomial give the CRC contribution of byte b
        // alone.
        for (int i = 0; i < 8; ++i) c = (c >> 1) ^ ((c & 1) ? 0x82F63B78u : 0u);
        t[0][b] = c;
    }
    for (std::size_t k = 1; k < 8; ++k) {
        // Adds one more zero byte: shift out the low byte and fold it back in through t[0].
        for (std::uint32_t b = 0; b < 256; ++b) t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFF];
    }
    return tables;
}

constexpr Tables kTables = makeTables();
constexpr const std::uint32_t (&kT)[8][256] = kTables.t;

#ifdef VORSK_CRC32C_INSTRUCTION
__attribute__((target("sse4.2"))) std::uint32_t byInstruction(std::uint32_t c, const unsigned char* p,
                                                               std::size_t n) {
#if defined(__x86_64__)
    std::uint64_t c64 = c;
    // Eight bytes per instruction on x86-64; 32-bit builds begin at the 4-byte loop.
    for (; n >= 8; p += 8, n -= 8) c64 = _mm_crc32_u64(c64, loadLittleEndian<std::uint64_t>(p));
    c = static_cast<std::uint32_t>(c64);
#endif
    for (; n >= 4; p += 4, n -= 4) c = _mm_crc32_u32(c, loadLittleEndian<std::uint32_t>(p));
    for (; n > 0; ++p, --n) c = _mm_crc32_u8(c, *p);
    return c;
}

bool hasInstruction() {
    // Asked once per process; later calls only read the static.
    static const bool has = __builtin_cpu_supports("sse4.2");
    return has;
}
#endif

}  // namespace

std::uint32_t crc32cByTable(std::uint32_t crc, std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    std::uint32_t c = ~crc;
    while (n >= 8) {
        // Only the first four bytes meet the running CRC; each byte's table is chosen by how many
        // bytes follow it, so byte 0 uses kT[7] and byte 7 uses kT[0].
        const std::uint32_t lo = loadLittleEndian<std::uint32_t>(p) ^ c;
        const std::uint32_t hi = loadLittleEndian<std::uint32_t>(p + 4);
        c = kT[7][lo & 0xFF] ^ kT[6][(lo >> 8) & 0xFF] ^ kT[5][(lo >> 16) & 0xFF] ^ kT[4][lo >> 24] ^
            kT[3][hi & 0xFF] ^ kT[2][(hi >> 8) & 0xFF] ^ kT[1][(hi >> 16) & 0xFF] ^ kT[0][hi >> 24];
        p += 8;
        n -= 8;
    }
    while (n-- > 0) c = (c >> 8) ^ kT[0][(c ^ *p++) & 0xFF];
    return ~c;
}

std::uint32_t crc32c(std::uint32_t crc, std::string_view bytes) {
#ifdef VORSK_CRC32C_INSTRUCTION
    if (hasInstruction()) {
        return ~byInstruction(~crc, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
#endif
    return crc32cByTable(crc, bytes);
}

}  // namespace vorsk
