#include "settings/Charset.h"

#include "CharsetConversion.h"
#include "platform/Environment.h"
#include "platform/Utf8.h"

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

// Where the first broken piece begins; the size when there is none.
std::size_t FirstBroken(std::string_view utf8)
{
    std::size_t at = 0;
    while (at < utf8.size()) {
        const platform::TUtf8Character character = platform::DecodeUtf8(utf8.substr(at));
        if (!character.Valid())
            break;
        at += character.length;
    }
    return at;
}

// The text with each broken piece replaced by "?", which every accepted set
// holds as itself, so that the system's own ways with broken UTF-8 (a U+FFFD
// for each maximal piece, or for each byte) never reach the bytes. A
// surrogate or an overlong form is one piece.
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
        utf8.remove_prefix(good + platform::DecodeUtf8(utf8.substr(good)).length);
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
        return CharsetFromUtf8(name_, utf8).bytes;
    return CharsetFromUtf8(name_, Repaired(utf8)).bytes;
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
    TConverted converted = CharsetFromUtf8(name_, utf8);
    if (converted.lost)
        return std::nullopt;
    return std::move(converted.bytes);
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
