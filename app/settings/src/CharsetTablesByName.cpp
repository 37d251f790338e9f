// The conversions where the C library's iconv converts otherwise than
// glibc's (musl's in WebAssembly lets invalid trail bytes pass, writes "*"
// for what a set lacks and knows other names): tables written from the
// host's glibc at build time (tables/make-tables.py) for the sets the page
// offers, ASCII and GB18030; ISO-2022-JP on EUC-JP's two-byte part, and
// UTF-8. Here a name finds its set and its family's conversions
// (CharsetTables.h).

#include "CharsetConversion.h"
#include "CharsetTables.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "CharsetTables.inc"

namespace textcipher {

namespace {

using namespace tables;

constexpr std::string_view Utf8Name = "UTF-8";
constexpr std::string_view Iso2022JpName = "ISO-2022-JP";
constexpr std::string_view EucJpName = "EUC-JP";

bool SameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

// The set a name stands for, as glibc resolves it (in any case).
std::optional<std::string_view> SetNamed(std::string_view name)
{
    const auto found = std::find_if(std::begin(Aliases), std::end(Aliases),
                                    [&](const TAlias& alias) { return SameName(alias.name, name); });
    return found == std::end(Aliases) ? std::nullopt : std::optional(found->set);
}

const TTableSet* Table(std::string_view set)
{
    const auto found = std::find_if(std::begin(TableSets), std::end(TableSets),
                                    [&](const TTableSet& table) { return table.name == set; });
    return found == std::end(TableSets) ? nullptr : &*found;
}

std::string Utf8ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const platform::TUtf8Character next = platform::DecodeUtf8(bytes);
        const std::size_t length = next.Valid() ? next.length : 1;
        if (next.Valid())
            out.append(bytes.substr(0, length));
        else
            out += Replacement;
        bytes.remove_prefix(length);
    }
    return out;
}

std::string FromUtf8(const std::string& name, std::string_view utf8, bool& lacked)
{
    const std::string_view set = SetNamed(name).value_or(Utf8Name);
    if (set == Iso2022JpName)
        return JisFromUtf8(*Table(EucJpName), utf8, lacked);
    const TTableSet* table = Table(set);
    return table == nullptr ? std::string(utf8) : TableFromUtf8(*table, utf8, lacked);
}

}  // namespace

std::span<const TTableSet> tables::CarriedSets()
{
    return TableSets;
}

bool CharsetKnown(const std::string& name)
{
    return SetNamed(name).has_value() || CharsetKnownWithoutAscii(name);
}

bool CharsetKnownWithoutAscii(const std::string& name)
{
    return std::any_of(std::begin(WithoutAscii), std::end(WithoutAscii),
                       [&](std::string_view known) { return SameName(known, name); });
}

TConverted CharsetFromUtf8(const std::string& name, std::string_view utf8)
{
    TConverted converted;
    converted.bytes = FromUtf8(name, utf8, converted.lost);
    return converted;
}

std::string CharsetToUtf8(const std::string& name, std::string_view bytes)
{
    const std::string_view set = SetNamed(name).value_or(Utf8Name);
    if (set == Iso2022JpName)
        return JisToUtf8(*Table(EucJpName), bytes);
    const TTableSet* table = Table(set);
    return table == nullptr ? Utf8ToUtf8(bytes) : TableToUtf8(*table, bytes);
}

std::string SystemCharsetName()
{
    return {};
}

}  // namespace textcipher
