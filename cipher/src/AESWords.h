#pragma once

// Little-endian words over byte arrays, whatever the host's byte order.
// Compilers turn the shifts of Load into a single load.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace AESCipher::words {

[[gnu::always_inline]] inline std::uint32_t Load(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

// On a little-endian host a word's bytes are already in order: one store,
// where a compiler for WebAssembly leaves the four byte stores as they are.
[[gnu::always_inline]] inline void Store(std::uint32_t word, std::uint8_t* bytes)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, &word, 4);
    } else {
        bytes[0] = static_cast<std::uint8_t>(word);
        bytes[1] = static_cast<std::uint8_t>(word >> 8);
        bytes[2] = static_cast<std::uint8_t>(word >> 16);
        bytes[3] = static_cast<std::uint8_t>(word >> 24);
    }
}

[[gnu::always_inline]] constexpr std::uint32_t Byte(std::uint32_t word, int k)
{
    return (word >> (8 * k)) & 0xFF;
}

}  // namespace AESCipher::words
