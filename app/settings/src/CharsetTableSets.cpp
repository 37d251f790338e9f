// A set by its tables: the single-byte sets, the double-byte ones and
// GB18030, with the characters some sets keep back to join with a mark.

#include "CharsetTables.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <utility>

namespace textcipher::tables {

namespace {

std::optional<std::uint32_t> Joined(const TTableSet& table, std::uint32_t first, std::uint32_t mark)
{
    const auto found = std::find_if(table.compositions.begin(), table.compositions.end(),
                                    [&](const TComposition& c) { return c.first == first && c.mark == mark; });
    return found == table.compositions.end() ? std::nullopt : std::optional<std::uint32_t>(found->joined);
}

// The character of the longest sequence the set defines at the start of
// bytes and its length; none, and 1, for a byte that begins none.
std::pair<std::optional<std::uint32_t>, std::size_t> NextCharacter(const TTableSet& table, std::string_view bytes)
{
    if (const std::optional<std::uint32_t> point = FourByteDecoded(table, bytes))
        return {point, 4};
    for (std::size_t length = std::min<std::size_t>(3, bytes.size()); length > 0; --length) {
        if (const std::optional<std::uint32_t> point = Decoded(table, Key(bytes.substr(0, length))))
            return {point, length};
    }
    return {std::nullopt, 1};
}

}  // namespace

std::string TableFromUtf8(const TTableSet& table, std::string_view utf8, bool& lacked)
{
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const platform::TUtf8Character character = platform::DecodeUtf8(utf8);
        const std::uint32_t point = character.point;
        const std::size_t length = character.length;
        if (const std::optional<std::uint32_t> key = Encoded(table, point))
            AppendKey(out, *key);
        else if (!AppendFourByteEncoded(table, point, out)) {
            out += '?';
            lacked = true;
        }
        utf8.remove_prefix(length);
    }
    return out;
}

std::string TableToUtf8(const TTableSet& table, std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    std::optional<std::uint32_t> kept;
    while (!bytes.empty()) {
        const auto [point, length] = NextCharacter(table, bytes);
        bytes.remove_prefix(length);
        if (!point) {
            out += Replacement;
            continue;
        }
        if (kept) {
            // A joined character is kept back only while a mark could still
            // join it.
            if (const std::optional<std::uint32_t> joined = Joined(table, *kept, *point)) {
                kept = joined;
                if (std::none_of(table.compositions.begin(), table.compositions.end(),
                                 [&](const TComposition& c) { return c.first == *joined; })) {
                    out += platform::EncodeUtf8(*joined).View();
                    kept.reset();
                }
                continue;
            }
            out += platform::EncodeUtf8(*kept).View();
            kept.reset();
        }
        if (std::binary_search(table.held.begin(), table.held.end(), *point))
            kept = point;
        else
            out += platform::EncodeUtf8(*point).View();
    }
    if (kept)
        out += platform::EncodeUtf8(*kept).View();
    return out;
}

}  // namespace textcipher::tables
