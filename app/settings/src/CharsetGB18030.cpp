// GB18030's four-byte sequences, numbered in order: below 0x85 by the runs
// of its tables, from 0x90 on as the characters from U+10000 on.

#include "CharsetTables.h"

#include <algorithm>

namespace textcipher::tables {

namespace {

constexpr std::uint32_t FourByteSupplementary = 0x90;

// The number of a four-byte sequence at the start of bytes from lead on,
// where it has that form.
std::optional<std::uint32_t> FourByteNumber(std::string_view bytes, std::uint32_t lead)
{
    if (bytes.size() < 4)
        return std::nullopt;
    const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    if (b(0) < lead || b(0) > 0xFE || b(1) < 0x30 || b(1) > 0x39 || b(2) < 0x81 || b(2) > 0xFE || b(3) < 0x30 ||
        b(3) > 0x39)
        return std::nullopt;
    return (((b(0) - lead) * 10 + b(1) - 0x30) * 126 + b(2) - 0x81) * 10 + b(3) - 0x30;
}

void AppendFourByte(std::string& out, std::uint32_t number, std::uint32_t lead)
{
    const char bytes[] = {static_cast<char>(lead + number / 12600), static_cast<char>(0x30 + number / 1260 % 10),
                          static_cast<char>(0x81 + number / 10 % 126), static_cast<char>(0x30 + number % 10)};
    out.append(bytes, sizeof bytes);
}

}  // namespace

std::optional<std::uint32_t> FourByteDecoded(const TTableSet& table, std::string_view bytes)
{
    if (table.runs.empty())
        return std::nullopt;
    if (const auto high = FourByteNumber(bytes, FourByteSupplementary))
        return *high <= 0x10FFFF - 0x10000 ? std::optional<std::uint32_t>(0x10000 + *high) : std::nullopt;
    const auto number = FourByteNumber(bytes, 0x81);
    if (!number)
        return std::nullopt;
    const auto run = std::find_if(table.runs.begin(), table.runs.end(),
                                  [&](const TRun& r) { return *number >= r.number && *number - r.number < r.length; });
    return run == table.runs.end() ? std::nullopt : std::optional<std::uint32_t>(run->point + *number - run->number);
}

// Writes the character by the runs or its number; whether the set has it so.
bool AppendFourByteEncoded(const TTableSet& table, std::uint32_t point, std::string& out)
{
    if (table.runs.empty())
        return false;
    if (point >= 0x10000) {
        AppendFourByte(out, point - 0x10000, FourByteSupplementary);
        return true;
    }
    const auto run = std::find_if(table.runs.begin(), table.runs.end(),
                                  [&](const TRun& r) { return point >= r.point && point - r.point < r.length; });
    if (run == table.runs.end())
        return false;
    AppendFourByte(out, run->number + point - run->point, 0x81);
    return true;
}

}  // namespace textcipher::tables
