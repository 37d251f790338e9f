#include "settings/Charset.h"

#include "CharsetConversion.h"
#include "platform/Environment.h"

#include <algorithm>
#include <array>

namespace textcipher {

namespace {

// Space to "~": the digits, letters and punctuation of ASCII.
constexpr std::array<char, '~' - ' ' + 1> MakePrintableAscii()
{
    std::array<char, '~' - ' ' + 1> ascii{};
    for (std::size_t i = 0; i < ascii.size(); ++i)
        ascii[i] = static_cast<char>(' ' + i);
    return ascii;
}

constexpr std::array<char, '~' - ' ' + 1> PrintableAscii = MakePrintableAscii();

bool IsTrail(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The length of a sequence by its lead byte: 1 for ASCII, 0 for a byte that
// begins none.
std::size_t LeadLength(unsigned char lead)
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

// Whether rest begins with length - 1 trail bytes after its lead.
bool HasTrails(std::string_view rest, std::size_t length)
{
    return length <= rest.size() && std::all_of(rest.begin() + 1, rest.begin() + length, IsTrail);
}

// The length of the character that begins rest, or 0 where rest begins with
// no character: broken sequences, overlong forms, surrogates and values past
// U+10FFFF.
std::size_t CharacterLength(std::string_view rest)
{
    const auto lead = static_cast<unsigned char>(rest[0]);
    const std::size_t length = LeadLength(lead);
    if (length < 2)
        return length;
    if (!HasTrails(rest, length))
        return 0;
    // Of the second byte only a part is allowed after these leads.
    const auto second = static_cast<unsigned char>(rest[1]);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

// How much one "?" stands for where rest begins with no character: a whole
// sequence by its lead and trail bytes (so a surrogate or an overlong form
// is one), otherwise a single byte.
std::size_t BrokenLength(std::string_view rest)
{
    const std::size_t length = LeadLength(static_cast<unsigned char>(rest[0]));
    return length >= 2 && HasTrails(rest, length) ? length : 1;
}

// Where the first broken piece begins; the size when there is none.
std::size_t FirstBroken(std::string_view utf8)
{
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::size_t length = CharacterLength(utf8.substr(at));
        if (length == 0)
            break;
        at += length;
    }
    return at;
}

// The text with each broken piece replaced by "?", which every accepted set
// holds as itself, so that the system's own ways with broken UTF-8 (a U+FFFD
// for each maximal piece, or for each byte) never reach the bytes.
std::string Repaired(std::string_view utf8)
{
    std::string repaired;
    repaired.reserve(utf8.size());
    for (;;) {
        const std::size_t good = FirstBroken(utf8);
        repaired.append(utf8.substr(0, good));
        if (good == utf8.size())
            return repaired;
        repaired += '?';
        utf8.remove_prefix(good + BrokenLength(utf8.substr(good)));
    }
}

}  // namespace

TCharset TCharset::Named(std::string name)
{
    if (!CharsetKnown(name))
        throw ECharsetError("Unknown character set \"" + name + "\" in TEXTCIPHER_ENCODING");
    // Ciphertext texts and messages are ASCII; a set that writes ASCII
    // otherwise (UTF-16, UTF-7, EBCDIC) would garble both.
    TCharset charset(std::move(name));
    const std::string_view ascii(PrintableAscii.data(), PrintableAscii.size());
    if (CharsetKnownWithoutAscii(charset.name_) || charset.FromUtf8(ascii) != ascii || charset.ToUtf8(ascii) != ascii)
        throw ECharsetError("Character set \"" + charset.name_ +
                            "\" in TEXTCIPHER_ENCODING cannot carry ciphertext texts: it does not hold the ASCII "
                            "characters as the same single bytes");
    return charset;
}

std::string TCharset::FromUtf8(std::string_view utf8) const
{
    if (IsUtf8())
        return std::string(utf8);
    if (IsWellFormedUtf8(utf8))
        return CharsetFromUtf8(name_, utf8);
    return CharsetFromUtf8(name_, Repaired(utf8));
}

std::string TCharset::FromUtf8(std::string&& utf8) const
{
    return IsUtf8() ? std::move(utf8) : FromUtf8(std::string_view(utf8));
}

std::optional<std::string> TCharset::FromUtf8Exactly(std::string_view utf8) const
{
    if (IsUtf8())
        return std::string(utf8);
    if (!IsWellFormedUtf8(utf8))
        return std::nullopt;
    return CharsetFromUtf8Exactly(name_, utf8);
}

std::string TCharset::ToUtf8(std::string_view bytes) const
{
    if (IsUtf8())
        return std::string(bytes);
    return CharsetToUtf8(name_, bytes);
}

bool IsWellFormedUtf8(std::string_view text)
{
    return FirstBroken(text) == text.size();
}

std::string ShownText(std::string bytes, const TCharset& charset)
{
    bytes.erase(std::find(bytes.begin(), bytes.end(), '\0'), bytes.end());
    return charset.IsUtf8() ? bytes : charset.ToUtf8(bytes);
}

TCharset TCharset::System()
{
    return TCharset(SystemCharsetName());
}

TCharset CharsetSetting()
{
    const std::optional<std::string> name = platform::EnvironmentVariable("TEXTCIPHER_ENCODING");
    if (!name || name->empty())
        return TCharset::System();
    return TCharset::Named(*name);
}

}  // namespace textcipher
