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

}  // namespace

TCharset TCharset::Named(std::string name)
{
    if (!CharsetKnown(name))
        throw ECharsetError("Unknown character set \"" + name + "\" in TEXTCIPHER_ENCODING");
    // Ciphertext texts and messages are ASCII; a set that writes ASCII
    // otherwise (UTF-16, UTF-7, EBCDIC) would garble both.
    TCharset charset(std::move(name));
    const std::string_view ascii(PrintableAscii.data(), PrintableAscii.size());
    if (charset.FromUtf8(ascii) != ascii || charset.ToUtf8(ascii) != ascii)
        throw ECharsetError("Character set \"" + charset.name_ +
                            "\" in TEXTCIPHER_ENCODING cannot carry ciphertext texts: it does not hold the ASCII "
                            "characters as the same single bytes");
    return charset;
}

std::string TCharset::FromUtf8(std::string_view utf8) const
{
    if (IsUtf8())
        return std::string(utf8);
    return CharsetFromUtf8(name_, utf8);
}

std::string TCharset::ToUtf8(std::string_view bytes) const
{
    if (IsUtf8())
        return std::string(bytes);
    return CharsetToUtf8(name_, bytes);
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
