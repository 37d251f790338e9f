#pragma once

// UTF-8 taken apart one character at a time, the one way every part of the
// program reads and writes it.

#include <array>
#include <bit>
#include <cstddef>
#include <string_view>

namespace platform {

// Why a piece of text is no character.
enum class TUtf8Fault : unsigned char {
    None,
    Stray,      // a trail byte, or a byte no character begins with (C0, C1, F5 to FF)
    Truncated,  // a lead byte with fewer trail bytes after it than it needs
    Overlong,   // a longer form than the value needs
    Surrogate,  // U+D800 to U+DFFF, which only UTF-16 uses
    TooLarge,   // past U+10FFFF
};

// The character at the start of a text, or the broken piece there. A
// sequence whose form is whole but whose value is not allowed is one piece
// of its full length, so that it is replaced once; any other fault is its
// first byte alone.
struct TUtf8Character {
    char32_t point = 0;  // 0 for a broken piece
    std::size_t length = 0;
    TUtf8Fault fault = TUtf8Fault::None;

    constexpr bool Valid() const { return fault == TUtf8Fault::None; }
};

constexpr bool IsUtf8Trail(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The length of a character by its lead byte: 1 for ASCII, 0 for a byte
// that begins none.
constexpr std::size_t Utf8LeadLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// text must not be empty.
constexpr TUtf8Character DecodeUtf8(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = Utf8LeadLength(lead);
    if (length == 1)
        return {lead, 1, TUtf8Fault::None};
    if (length == 0)
        return {0, 1, TUtf8Fault::Stray};
    if (text.size() < length)
        return {0, 1, TUtf8Fault::Truncated};
    char32_t point = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsUtf8Trail(text[i]))
            return {0, 1, TUtf8Fault::Truncated};
        point = point << 6 | (static_cast<unsigned char>(text[i]) & 0x3Fu);
    }
    constexpr std::array<char32_t, 5> Least = {0, 0, 0x80, 0x800, 0x10000};
    if (point < Least[length])
        return {0, length, TUtf8Fault::Overlong};
    if (point >= 0xD800 && point <= 0xDFFF)
        return {0, length, TUtf8Fault::Surrogate};
    if (point > 0x10FFFF)
        return {0, length, TUtf8Fault::TooLarge};
    return {point, length, TUtf8Fault::None};
}

// A character's bytes, held by value.
struct TUtf8Bytes {
    std::array<char, 4> bytes{};
    std::size_t length = 0;

    constexpr std::string_view View() const { return {bytes.data(), length}; }
};

// point must be a character: below U+110000 and no surrogate.
constexpr TUtf8Bytes EncodeUtf8(char32_t point)
{
    TUtf8Bytes encoded;
    encoded.length = point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    // The trail bytes from the last, six bits each; the lead takes the rest.
    for (std::size_t i = encoded.length - 1; i > 0; --i) {
        encoded.bytes[i] = static_cast<char>(0x80 | (point & 0x3F));
        point >>= 6;
    }
    constexpr std::array<char32_t, 5> LeadBits = {0, 0, 0xC0, 0xE0, 0xF0};
    encoded.bytes[0] = static_cast<char>(LeadBits[encoded.length] | point);
    return encoded;
}

// The first byte with the trail bytes after it, up to four in all: the
// first character kept whole, a stray byte taking its trails along.
constexpr std::size_t FirstUtf8CharacterLength(std::string_view text)
{
    std::size_t length = text.empty() ? 0 : 1;
    while (length < text.size() && length < 4 && IsUtf8Trail(text[length]))
        ++length;
    return length;
}

// The last byte that is no trail byte with every trail byte after it (all
// of a text of trail bytes), so that taking it back takes back one
// character whatever its length.
constexpr std::size_t LastUtf8CharacterLength(std::string_view text)
{
    std::size_t length = 0;
    while (length < text.size() && IsUtf8Trail(text[text.size() - ++length])) {
    }
    return length;
}

// How many bytes at the end begin a character they do not finish, as many
// as its lead's high bits announce (so C0 and F8 announce too): where a text
// is cut before them, the piece ends on whole characters. 0 where the text
// ends on a whole character, or on trail bytes with no lead in the last
// three bytes.
constexpr std::size_t UnfinishedUtf8Length(std::string_view text)
{
    const std::size_t last = LastUtf8CharacterLength(text);
    if (last == 0 || last > 3)
        return 0;
    const auto lead = static_cast<unsigned char>(text[text.size() - last]);
    const auto announced = static_cast<std::size_t>(lead < 0xC0 ? 1 : std::countl_one(lead));
    return announced > last ? last : 0;
}

}  // namespace platform
