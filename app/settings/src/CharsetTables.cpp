// The conversions where the C library's iconv converts otherwise than
// glibc's (musl's in WebAssembly lets invalid trail bytes pass, writes "*"
// for what a set lacks and knows other names): tables written from the
// host's glibc at build time (tables/make-tables.py) for the sets the page
// offers, ASCII and GB18030; ISO-2022-JP on EUC-JP's two-byte part, and
// UTF-8.

#include "CharsetConversion.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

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

}  // namespace tables

}  // namespace textcipher

#include "CharsetTables.inc"

namespace textcipher {

namespace {

using namespace tables;

constexpr std::string_view Utf8Name = "UTF-8";
constexpr std::string_view Iso2022JpName = "ISO-2022-JP";
constexpr std::string_view EucJpName = "EUC-JP";
constexpr std::string_view Replacement = "\xEF\xBF\xBD";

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

constexpr std::uint32_t Key(std::string_view bytes)
{
    std::uint32_t value = 0;
    for (const char byte : bytes)
        value = value << 8 | static_cast<unsigned char>(byte);
    return static_cast<std::uint32_t>(bytes.size()) << 24 | value;
}

void AppendKey(std::string& out, std::uint32_t key)
{
    for (std::uint32_t n = key >> 24; n > 0; --n)
        out += static_cast<char>((key >> (8 * (n - 1))) & 0xFF);
}

constexpr std::uint16_t NoCharacter = 0xFFFF;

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
        for (const TTableSet& set : TableSets)
            made.push_back(MakeEncodings(set));
        return made;
    }();
    return all[static_cast<std::size_t>(&table - std::begin(TableSets))];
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

void AppendUtf8(std::string& out, std::uint32_t point)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// The character that begins rest and its length in bytes; none where rest
// begins with no character (a stray byte, an overlong form, a surrogate, a
// value past U+10FFFF, or a sequence cut short).
std::optional<std::pair<std::uint32_t, std::size_t>> NextUtf8(std::string_view rest)
{
    const auto lead = static_cast<unsigned char>(rest[0]);
    if (lead < 0x80)
        return std::pair<std::uint32_t, std::size_t>{lead, 1};
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || rest.size() < length)
        return std::nullopt;
    std::uint32_t point = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto trail = static_cast<unsigned char>(rest[i]);
        if ((trail & 0xC0) != 0x80)
            return std::nullopt;
        point = point << 6 | (trail & 0x3F);
    }
    constexpr std::uint32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < Least[length] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF)
        return std::nullopt;
    return std::pair{point, length};
}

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

void AppendFourByte(std::string& out, std::uint32_t number, std::uint32_t lead)
{
    const char bytes[] = {static_cast<char>(lead + number / 12600), static_cast<char>(0x30 + number / 1260 % 10),
                          static_cast<char>(0x81 + number / 10 % 126), static_cast<char>(0x30 + number % 10)};
    out.append(bytes, sizeof bytes);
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

// Each character the set lacks is one "?", and sets lacked. The input is
// well-formed.
std::string TableFromUtf8(const TTableSet& table, std::string_view utf8, bool& lacked)
{
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const auto [point, length] = *NextUtf8(utf8);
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

// The longest sequence the set defines at each place; a byte that begins
// none is U+FFFD.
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
                    AppendUtf8(out, *joined);
                    kept.reset();
                }
                continue;
            }
            AppendUtf8(out, *kept);
            kept.reset();
        }
        if (std::binary_search(table.held.begin(), table.held.end(), *point))
            kept = point;
        else
            AppendUtf8(out, *point);
    }
    if (kept)
        AppendUtf8(out, *kept);
    return out;
}

std::string Utf8ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const auto next = NextUtf8(bytes);
        const std::size_t length = next ? next->second : 1;
        if (next)
            out.append(bytes.substr(0, length));
        else
            out += Replacement;
        bytes.remove_prefix(length);
    }
    return out;
}

// ISO-2022-JP: ASCII, JIS X 0201 Roman and JIS X 0208 (EUC-JP's two-byte
// part without its high bits), switched by escape sequences.
enum class TJisSet { Ascii, Roman, Kanji };

constexpr std::string_view JisEscapes[] = {"\x1B(B", "\x1B(J", "\x1B$B"};

std::optional<std::uint32_t> RomanByte(std::uint32_t point)
{
    if (point == 0xA5)
        return 0x5C;
    if (point == 0x203E)
        return 0x7E;
    if (point < 0x80 && point != 0x5C && point != 0x7E)
        return point;
    return std::nullopt;
}

std::optional<std::uint32_t> KanjiPair(const TTableSet& euc, std::uint32_t point)
{
    const std::optional<std::uint32_t> key = Encoded(euc, point);
    if (!key || (*key >> 24) != 2 || (*key & 0xFF00) < 0xA100 || (*key & 0xFF) < 0xA1)
        return std::nullopt;
    return *key & 0x7F7F;
}

std::string JisFromUtf8(const TTableSet& euc, std::string_view utf8, bool& lacked)
{
    std::string out;
    TJisSet set = TJisSet::Ascii;
    const auto switchTo = [&](TJisSet next) {
        if (next != set)
            out += JisEscapes[static_cast<int>(next)];
        set = next;
    };
    while (!utf8.empty()) {
        const auto [point, length] = *NextUtf8(utf8);
        utf8.remove_prefix(length);
        // The set in use first, as long as it holds the character.
        if (set == TJisSet::Roman && RomanByte(point)) {
            out += static_cast<char>(*RomanByte(point));
        } else if (set == TJisSet::Kanji && KanjiPair(euc, point)) {
            AppendKey(out, 2u << 24 | *KanjiPair(euc, point));
        } else if (point < 0x80) {
            switchTo(TJisSet::Ascii);
            out += static_cast<char>(point);
        } else if (const std::optional<std::uint32_t> roman = RomanByte(point)) {
            switchTo(TJisSet::Roman);
            out += static_cast<char>(*roman);
        } else if (const std::optional<std::uint32_t> pair = KanjiPair(euc, point)) {
            switchTo(TJisSet::Kanji);
            AppendKey(out, 2u << 24 | *pair);
        } else {
            switchTo(TJisSet::Ascii);
            out += '?';
            lacked = true;
        }
    }
    switchTo(TJisSet::Ascii);
    return out;
}

std::string JisToUtf8(const TTableSet& euc, std::string_view bytes)
{
    std::string out;
    TJisSet set = TJisSet::Ascii;
    while (!bytes.empty()) {
        if (bytes[0] == '\x1B') {
            const auto escape = std::find_if(std::begin(JisEscapes), std::end(JisEscapes),
                                             [&](std::string_view e) { return bytes.starts_with(e); });
            if (escape != std::end(JisEscapes) || bytes.starts_with("\x1B$@")) {
                set = escape != std::end(JisEscapes) ? static_cast<TJisSet>(escape - std::begin(JisEscapes))
                                                     : TJisSet::Kanji;
                bytes.remove_prefix(3);
                continue;
            }
            // An escape cut off by the end is a sequence cut short; any other
            // escape character stands for itself.
            const bool cut = bytes.size() < 3 && std::any_of(std::begin(JisEscapes), std::end(JisEscapes),
                                                             [&](std::string_view e) { return e.starts_with(bytes); });
            if (cut) {
                out += Replacement;
                bytes.remove_prefix(1);
                continue;
            }
        }
        const auto byte = static_cast<unsigned char>(bytes[0]);
        // Control characters are themselves in every set.
        if (byte >= 0x80) {
            out += Replacement;
            bytes.remove_prefix(1);
        } else if (set == TJisSet::Ascii || byte < 0x21 || byte == 0x7F) {
            out += static_cast<char>(byte);
            bytes.remove_prefix(1);
        } else if (set == TJisSet::Roman) {
            AppendUtf8(out, byte == 0x5C ? 0xA5 : byte == 0x7E ? 0x203E : byte);
            bytes.remove_prefix(1);
        } else {
            const std::optional<std::uint32_t> point =
                bytes.size() >= 2 ? Decoded(euc, Key(bytes.substr(0, 2)) | 0x8080) : std::nullopt;
            if (point)
                AppendUtf8(out, *point);
            else
                out += Replacement;
            bytes.remove_prefix(point ? 2 : 1);
        }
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

bool CharsetKnown(const std::string& name)
{
    return SetNamed(name).has_value() || CharsetKnownWithoutAscii(name);
}

bool CharsetKnownWithoutAscii(const std::string& name)
{
    return std::any_of(std::begin(WithoutAscii), std::end(WithoutAscii),
                       [&](std::string_view known) { return SameName(known, name); });
}

std::string CharsetFromUtf8(const std::string& name, std::string_view utf8)
{
    bool lacked = false;
    return FromUtf8(name, utf8, lacked);
}

std::optional<std::string> CharsetFromUtf8Exactly(const std::string& name, std::string_view utf8)
{
    bool lacked = false;
    std::string bytes = FromUtf8(name, utf8, lacked);
    if (lacked)
        return std::nullopt;
    return bytes;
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
