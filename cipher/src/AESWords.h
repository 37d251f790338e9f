#pragma once

// Little-endian words over byte arrays, whatever the host's byte order.
// Compilers turn these shifts into single loads and stores.

#include <cstddef>
#include <cstdint>

namespace AESCipher::words {

[[gnu::always_inline]] inline std::uint32_t Load(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

[[gnu::always_inline]] inline void Store(std::uint32_t word, std::uint8_t* bytes)
{
    bytes[0] = static_cast<std::uint8_t>(word);
    bytes[1] = static_cast<std::uint8_t>(word >> 8);
    bytes[2] = static_cast<std::uint8_t>(word >> 16);
    bytes[3] = static_cast<std::uint8_t>(word >> 24);
}

[[gnu::always_inline]] constexpr std::uint32_t Byte(std::uint32_t word, int k)
{
    return (word >> (8 * k)) & 0xFF;
}

}  // namespace AESCipher::words
