#pragma once

// The character sets of a WebAssembly build as tables written from the
// host's glibc at build time (tables/make-tables.py): the tables' form, how
// they are looked up, and each family's conversions.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace textcipher {

namespace tables {

// A key is a byte sequence: its length times 2^24 plus its bytes, the first
// the most significant.
// The sequences of a prefix and one byte more, from first on: the
// characters they read as, NoCharacter for none.
struct TRow {
    std::uint32_t prefix;
    std::uint8_t first;
    std::span<const std::uint16_t> points;
};

// A sequence and the character beyond 16 bits it reads as.
struct TDecoding {
    std::uint32_t key;
    std::uint32_t point;
};

// A character and the sequence it is written as; 0 for none.
struct TEncoding {
    std::uint32_t point;
    std::uint32_t key;
};

// A character kept back and a mark after it, read as one character.
struct TComposition {
    std::uint16_t first;
    std::uint16_t mark;
    std::uint16_t joined;
};

// Four-byte sequences numbered in order (GB18030's below 0x85) that read
// as length characters in a row.
struct TRun {
    std::uint32_t number;
    std::uint32_t point;
    std::uint32_t length;
};

// Reading is by the rows, and by wide for the characters beyond 16 bits; a
// character of held is kept back until the next
// character or the end, and joined with a mark that follows it where the
// compositions say so, as glibc reads the sets with marks (so a byte the
// set does not define, which comes between, shows before it). Writing a
// character is as the least sequence that reads as it, except where the
// exceptions say otherwise, else by the runs. A set with runs also reads
// and writes the characters from U+10000 on by their number, from
// 0x90 0x30 0x81 0x30.
struct TTableSet {
    std::string_view name;
    std::span<const TRow> rows;
    std::span<const TEncoding> exceptions;
    std::span<const std::uint16_t> held;
    std::span<const TComposition> compositions;
    std::span<const TDecoding> wide;
    std::span<const TRun> runs;
};

struct TAlias {
    std::string_view name;
    std::string_view set;
};

// The sets the build carries (CharsetTablesByName.cpp, which holds the
// tables).
std::span<const TTableSet> CarriedSets();

// What a byte a set does not define reads as.
constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// The tables' lookups (CharsetTableLookup.cpp).
constexpr std::uint32_t Key(std::string_view bytes)
{
    std::uint32_t value = 0;
    for (const char byte : bytes)
        value = value << 8 | static_cast<unsigned char>(byte);
    return static_cast<std::uint32_t>(bytes.size()) << 24 | value;
}
void AppendKey(std::string& out, std::uint32_t key);
// The character a sequence reads as, where the set defines it.
std::optional<std::uint32_t> Decoded(const TTableSet& table, std::uint32_t key);
// The sequence a character is written as, where the set holds it.
std::optional<std::uint32_t> Encoded(const TTableSet& table, std::uint32_t point);

// GB18030's four-byte sequences by their number (CharsetGB18030.cpp), in a
// set with runs: the character of such a sequence at the start of bytes,
// and whether the set writes the character so (then appended to out).
std::optional<std::uint32_t> FourByteDecoded(const TTableSet& table, std::string_view bytes);
bool AppendFourByteEncoded(const TTableSet& table, std::uint32_t point, std::string& out);

// A set by its tables (CharsetTableSets.cpp): the single-byte sets, the
// double-byte ones (CP932, EUC-JP) and GB18030. Well-formed UTF-8 in;
// each character the set lacks is one "?", and sets lacked.
std::string TableFromUtf8(const TTableSet& table, std::string_view utf8, bool& lacked);
// The longest sequence the set defines at each place; a byte that begins
// none is U+FFFD.
std::string TableToUtf8(const TTableSet& table, std::string_view bytes);

// ISO-2022-JP on EUC-JP's two-byte part (CharsetISO2022JP.cpp).
std::string JisFromUtf8(const TTableSet& euc, std::string_view utf8, bool& lacked);
std::string JisToUtf8(const TTableSet& euc, std::string_view bytes);

}  // namespace tables

}  // namespace textcipher
