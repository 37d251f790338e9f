#include "settings/Charset.h"

#include <iconv.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <memory>

namespace textcipher {

namespace {

struct IconvCloser {
    void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle Open(const std::string& to, const std::string& from)
{
    const iconv_t handle = iconv_open(to.c_str(), from.c_str());
    if (handle == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    return IconvHandle(handle);
}

// How much input to pass over where iconv stopped: a whole UTF-8 character
// (one the character set lacks), or a single byte of a broken sequence.
std::size_t Utf8CharacterLength(std::string_view rest)
{
    const auto lead = static_cast<unsigned char>(rest[0]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length > rest.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80)
            return 1;
    return length;
}

std::size_t OneByte(std::string_view)
{
    return 1;
}

// Converts the whole input; where iconv stops at something it cannot take,
// the replacement goes out instead and skip(rest of input) bytes are passed
// over.
std::string Convert(const IconvHandle& handle, std::string_view input, std::string_view replacement,
                    std::size_t (*skip)(std::string_view))
{
    auto* cd = static_cast<iconv_t>(handle.get());
    std::string output(input.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t used = 0;
    for (;;) {
        char* out = output.data() + used;
        std::size_t outLeft = output.size() - used;
        const bool flushing = inLeft == 0;
        const std::size_t result =
            flushing ? iconv(cd, nullptr, nullptr, &out, &outLeft) : iconv(cd, &in, &inLeft, &out, &outLeft);
        used = output.size() - outLeft;
        if (result != static_cast<std::size_t>(-1)) {
            if (flushing)
                break;
            continue;
        }
        if (errno == E2BIG) {
            output.resize(output.size() * 2 + 16);
            continue;
        }
        if (flushing)
            break;
        // EILSEQ, or EINVAL for a sequence cut off at the end.
        output.replace(used, std::string::npos, replacement);
        used = output.size();
        output.resize(used + inLeft * 2 + 16);
        const std::size_t n = skip(std::string_view(in, inLeft));
        in += n;
        inLeft -= n;
    }
    output.resize(used);
    return output;
}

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
    if (!Open(name, "UTF-8") || !Open("UTF-8", name))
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
    return Convert(Open(name_, "UTF-8"), utf8, "?", Utf8CharacterLength);
}

std::string TCharset::ToUtf8(std::string_view bytes) const
{
    if (IsUtf8())
        return std::string(bytes);
    return Convert(Open("UTF-8", name_), bytes, "\xEF\xBF\xBD", OneByte);
}

std::string ShownText(std::string bytes, const TCharset& charset)
{
    bytes.erase(std::find(bytes.begin(), bytes.end(), '\0'), bytes.end());
    return charset.IsUtf8() ? bytes : charset.ToUtf8(bytes);
}

TCharset CharsetSetting()
{
    const char* name = std::getenv("TEXTCIPHER_ENCODING");
    if (name == nullptr || *name == '\0')
        return TCharset();
    return TCharset::Named(name);
}

}  // namespace textcipher
