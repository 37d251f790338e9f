#include "HexTransport.h"

#include <array>
#include <cstdint>

namespace textcipher::hex {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

constexpr std::array<std::int8_t, 256> MakeNibbleTable()
{
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        table[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c)
        table[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c)
        table[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'a' + 10);
    return table;
}

constexpr std::array<std::int8_t, 256> NibbleValues = MakeNibbleTable();

int Nibble(char c)
{
    return NibbleValues[static_cast<unsigned char>(c)];
}

// Every byte lane of a word holding b.
constexpr std::uint64_t Lanes(std::uint8_t b)
{
    return 0x0101010101010101u * b;
}

// The words below hold their first byte in their lowest lane, whatever the
// host's byte order; compilers turn these shifts into single loads and stores.
std::uint32_t Load32(const char* p)
{
    const auto byte = [p](int k) { return std::uint32_t{static_cast<unsigned char>(p[k])}; };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

std::uint64_t Load64(const char* p)
{
    return Load32(p) | std::uint64_t{Load32(p + 4)} << 32;
}

void Store32(std::uint32_t word, char* p)
{
    p[0] = static_cast<char>(word);
    p[1] = static_cast<char>(word >> 8);
    p[2] = static_cast<char>(word >> 16);
    p[3] = static_cast<char>(word >> 24);
}

void Store64(std::uint64_t word, char* p)
{
    Store32(static_cast<std::uint32_t>(word), p);
    Store32(static_cast<std::uint32_t>(word >> 32), p + 4);
}

// The 8 digits of 4 bytes. Each byte is spread over two lanes, its high
// nibble first; a nibble n becomes '0' + n, plus 7 where n + 6 carries into
// bit 4 (n of 10 and more), to land on 'A'.
std::uint64_t DigitsOf4(std::uint32_t bytes)
{
    std::uint64_t t = bytes;
    t = (t | t << 16) & 0x0000FFFF0000FFFFu;
    t = (t | t << 8) & 0x00FF00FF00FF00FFu;
    const std::uint64_t nibbles = (t >> 4 & Lanes(0x0F) & 0x00FF00FF00FF00FFu) | (t & 0x000F000F000F000Fu) << 8;
    const std::uint64_t letters = (nibbles + Lanes(0x06)) >> 4 & Lanes(0x01);
    return nibbles + Lanes('0') + letters * 7;
}

// Whether all 8 characters of a word are digits, and if so their 4 bytes.
// Lanes below 0x80 add without carrying into the next: bit 7 of c + 0x80 - m
// says c >= m.
bool BytesOf8(std::uint64_t c, std::uint32_t& bytes)
{
    if ((c & Lanes(0x80)) != 0)
        return false;
    const std::uint64_t high = Lanes(0x80);
    const std::uint64_t digit = (c + Lanes(0x80 - '0')) & ~(c + Lanes(0x80 - '9' - 1)) & high;
    const std::uint64_t lower = c | Lanes(0x20);
    const std::uint64_t letter = (lower + Lanes(0x80 - 'a')) & ~(lower + Lanes(0x80 - 'f' - 1)) & high;
    if ((digit | letter) != high)
        return false;
    const std::uint64_t nibbles = (c & Lanes(0x0F)) + (letter >> 7) * 9;
    std::uint64_t t = (nibbles & 0x000F000F000F000Fu) << 4 | (nibbles & 0x0F000F000F000F00u) >> 8;
    t = (t | t >> 8) & 0x0000FFFF0000FFFFu;
    t = (t | t >> 16) & 0x00000000FFFFFFFFu;
    bytes = static_cast<std::uint32_t>(t);
    return true;
}

}  // namespace

void EncodePlain(std::string_view bytes, char* out)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = HexDigits[byte >> 4];
        *out++ = HexDigits[byte & 0xF];
    }
}

void EncodeWord(std::string_view bytes, char* out)
{
    std::size_t i = 0;
    for (; i + 4 <= bytes.size(); i += 4) {
        const std::uint64_t digits = DigitsOf4(Load32(bytes.data() + i));
        Store64(digits, out + 2 * i);
    }
    EncodePlain(bytes.substr(i), out + 2 * i);
}

void ExpandPlain(char* data, std::size_t n)
{
    // From the back, so that no byte is overwritten before it is read.
    for (std::size_t i = n; i-- > 0;) {
        const auto byte = static_cast<unsigned char>(data[i]);
        data[2 * i] = HexDigits[byte >> 4];
        data[2 * i + 1] = HexDigits[byte & 0xF];
    }
}

void ExpandWord(char* data, std::size_t n)
{
    // From the back, four bytes at a time: they are read before their eight
    // digits are written, and the digits land at or after them; the first
    // n % 4 bytes are left for the plain form.
    std::size_t i = n;
    for (; i >= 4; i -= 4) {
        const std::uint64_t digits = DigitsOf4(Load32(data + i - 4));
        Store64(digits, data + 2 * (i - 4));
    }
    ExpandPlain(data, i);
}

std::size_t DecodePairsPlain(std::string_view hex, char* out)
{
    const std::size_t pairs = hex.size() / 2;
    for (std::size_t i = 0; i < pairs; ++i) {
        const int high = Nibble(hex[2 * i]);
        const int low = Nibble(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return i;
        out[i] = static_cast<char>(high << 4 | low);
    }
    return pairs;
}

std::size_t DecodePairsWord(std::string_view hex, char* out)
{
    const std::size_t pairs = hex.size() / 2;
    std::size_t i = 0;
    for (; i + 4 <= pairs; i += 4) {
        std::uint32_t bytes = 0;
        if (!BytesOf8(Load64(hex.data() + 2 * i), bytes))
            return i + DecodePairsPlain(hex.substr(2 * i, 8), out + i);
        Store32(bytes, out + i);
    }
    return i + DecodePairsPlain(hex.substr(2 * i), out + i);
}

}  // namespace textcipher::hex
