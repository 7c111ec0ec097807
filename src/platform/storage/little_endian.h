// Integers stored little-endian in a byte buffer: the one codec of the record file format, its
// records and its checksum. The caller has checked that the bytes are there.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace vorsk {

template <std::integral T>
T loadLittleEndian(const void* bytes) {
    using U = std::make_unsigned_t<T>;
    U u = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&u, bytes, sizeof u);
    } else {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i < sizeof u; ++i) u |= static_cast<U>(static_cast<U>(p[i]) << (8 * i));
    }
    return static_cast<T>(u);
}

template <std::integral T>
void storeLittleEndian(void* bytes, T value) {
    using U = std::make_unsigned_t<T>;
    const U u = static_cast<U>(value);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, &u, sizeof u);
    } else {
        auto* p = static_cast<unsigned char*>(bytes);
        for (std::size_t i = 0; i < sizeof u; ++i) p[i] = static_cast<unsigned char>((u >> (8 * i)) & 0xFF);
    }
}

}  // namespace vorsk
