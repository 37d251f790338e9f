// A set's tables looked up: a sequence by its key in the rows, a character
// in the encodings made from them once.

#include "CharsetTables.h"

#include <algorithm>
#include <vector>

namespace textcipher::tables {

namespace {

constexpr std::uint16_t NoCharacter = 0xFFFF;

// Every character of the set and its sequence, by character.
std::vector<TEncoding> MakeEncodings(const TTableSet& table)
{
    std::vector<TEncoding> encodings;
    for (const TRow& row : table.rows) {
        const std::uint32_t length = (row.prefix >> 24) + 1;
        for (std::size_t i = 0; i < row.points.size(); ++i) {
            if (row.points[i] != NoCharacter)
                encodings.push_back({row.points[i], length << 24 | (row.prefix & 0x00FFFFFFu) << 8 |
                                                        static_cast<std::uint32_t>(row.first + i)});
        }
    }
    for (const TDecoding& wide : table.wide)
        encodings.push_back({wide.point, wide.key});
    std::sort(encodings.begin(), encodings.end(), [](const TEncoding& a, const TEncoding& b) {
        return a.point != b.point ? a.point < b.point : a.key < b.key;
    });
    const auto byPoint = [](const TEncoding& a, const TEncoding& b) { return a.point < b.point; };
    encodings.erase(std::unique(encodings.begin(), encodings.end(),
                                [](const TEncoding& a, const TEncoding& b) { return a.point == b.point; }),
                    encodings.end());
    for (const TEncoding& exception : table.exceptions) {
        const auto at = std::lower_bound(encodings.begin(), encodings.end(), exception, byPoint);
        if (at != encodings.end() && at->point == exception.point)
            at->key = exception.key;
        else
            encodings.insert(at, exception);
    }
    std::erase_if(encodings, [](const TEncoding& encoding) { return encoding.key == 0; });
    return encodings;
}

// Made once, on first use, for every set.
const std::vector<TEncoding>& Encodings(const TTableSet& table)
{
    static const std::vector<std::vector<TEncoding>> all = [] {
        std::vector<std::vector<TEncoding>> made;
        for (const TTableSet& set : CarriedSets())
            made.push_back(MakeEncodings(set));
        return made;
    }();
    return all[static_cast<std::size_t>(&table - CarriedSets().data())];
}

}  // namespace

void AppendKey(std::string& out, std::uint32_t key)
{
    for (std::uint32_t n = key >> 24; n > 0; --n)
        out += static_cast<char>((key >> (8 * (n - 1))) & 0xFF);
}

std::optional<std::uint32_t> Decoded(const TTableSet& table, std::uint32_t key)
{
    const std::uint32_t prefix = ((key >> 24) - 1) << 24 | (key & 0x00FFFFFFu) >> 8;
    const auto row = std::lower_bound(table.rows.begin(), table.rows.end(), prefix,
                                      [](const TRow& entry, std::uint32_t p) { return entry.prefix < p; });
    if (row == table.rows.end() || row->prefix != prefix)
        return std::nullopt;
    const std::uint32_t last = key & 0xFF;
    if (last < row->first || last - row->first >= row->points.size())
        return std::nullopt;
    if (row->points[last - row->first] != NoCharacter)
        return row->points[last - row->first];
    const auto wide = std::lower_bound(table.wide.begin(), table.wide.end(), key,
                                       [](const TDecoding& entry, std::uint32_t k) { return entry.key < k; });
    if (wide == table.wide.end() || wide->key != key)
        return std::nullopt;
    return wide->point;
}

std::optional<std::uint32_t> Encoded(const TTableSet& table, std::uint32_t point)
{
    const std::vector<TEncoding>& encodings = Encodings(table);
    const auto found = std::lower_bound(encodings.begin(), encodings.end(), point,
                                        [](const TEncoding& entry, std::uint32_t p) { return entry.point < p; });
    if (found == encodings.end() || found->point != point)
        return std::nullopt;
    return found->key;
}

}  // namespace textcipher::tables
