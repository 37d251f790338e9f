#include "CharsetConversion.h"

#include "platform/Utf8.h"

#include <iconv.h>
#include <algorithm>
#include <cerrno>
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

// How much input to pass over where iconv stops at a character the set
// lacks: the input is well-formed, so that is one character.
std::size_t Utf8CharacterLength(std::string_view rest)
{
    return platform::DecodeUtf8(rest).length;
}

std::size_t OneByte(std::string_view)
{
    return 1;
}

// What goes out where iconv stops at something it cannot take, and how much
// of the rest of the input it stands for.
struct Replacement {
    std::string_view text;
    std::size_t (*skip)(std::string_view rest);
    // The input is UTF-8, so pieces can end between its characters.
    bool utf8Input;
    // Into a set with shift states (ISO-2022-JP) the converter first goes
    // back to ASCII, or "?" would be read as half of a two-byte character.
    bool shiftBack;
};

constexpr Replacement QuestionMark{"?", Utf8CharacterLength, true, true};
constexpr Replacement ReplacementCharacter{"\xEF\xBF\xBD", OneByte, false, false};

// Writes what takes the converter back to its initial shift state.
void ShiftBack(iconv_t cd, std::string& output, std::size_t& used)
{
    for (;;) {
        char* out = output.data() + used;
        std::size_t outLeft = output.size() - used;
        const std::size_t result = iconv(cd, nullptr, nullptr, &out, &outLeft);
        used = output.size() - outLeft;
        if (result != static_cast<std::size_t>(-1) || errno != E2BIG)
            return;
        output.resize(output.size() * 2 + 16);
    }
}

// Converts the whole input, with the replacement for what iconv cannot take.
// substituted is set where iconv wrote a character of its own choice for one
// the set lacks and only counted it (musl writes "*"), replaced where the
// replacement went out.
std::string ConvertInPieces(iconv_t cd, std::string_view input, const Replacement& replacement, bool& substituted,
                            bool& replaced)
{
    // glibc converts all the input it is given into a buffer of its own
    // before it finds the first character it cannot take; in pieces the
    // work stays linear however many such characters there are.
    constexpr std::size_t Piece = 256;
    std::string output(input.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t used = 0;
    while (inLeft > 0) {
        char* out = output.data() + used;
        std::size_t outLeft = output.size() - used;
        std::size_t piece = std::min(inLeft, Piece);
        while (replacement.utf8Input && piece < inLeft && platform::IsUtf8Trail(in[piece]))
            ++piece;
        std::size_t pieceLeft = piece;
        const std::size_t result = iconv(cd, &in, &pieceLeft, &out, &outLeft);
        inLeft -= piece - pieceLeft;
        used = output.size() - outLeft;
        if (result != static_cast<std::size_t>(-1)) {
            substituted = substituted || result > 0;
            continue;
        }
        if (errno == E2BIG) {
            output.resize(output.size() * 2 + 16);
            continue;
        }
        // A sequence cut by the end of the piece goes on in the next one.
        if (errno == EINVAL && inLeft > pieceLeft)
            continue;
        // EILSEQ, or EINVAL for a sequence cut off at the end.
        if (replacement.shiftBack)
            ShiftBack(cd, output, used);
        // The room grows by doubling, so many replacements stay linear.
        if (output.size() - used < replacement.text.size())
            output.resize(output.size() * 2 + 16);
        output.replace(used, replacement.text.size(), replacement.text);
        used += replacement.text.size();
        replaced = true;
        const std::size_t n = std::min(replacement.skip(std::string_view(in, inLeft)), inLeft);
        in += n;
        inLeft -= n;
    }
    ShiftBack(cd, output, used);
    output.resize(used);
    return output;
}

// One character at a time, so that each one iconv only counts as replaced
// becomes a "?" of ours.
std::string ConvertByCharacter(iconv_t cd, std::string_view input)
{
    std::string output;
    std::string one(32, '\0');
    while (!input.empty()) {
        const std::size_t length = std::min(Utf8CharacterLength(input), input.size());
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = length;
        char* out = one.data();
        std::size_t outLeft = one.size();
        const std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        if (result == 0) {
            output.append(one.data(), one.size() - outLeft);
        } else {
            std::size_t used = 0;
            ShiftBack(cd, one, used);
            output.append(one.data(), used);
            output += '?';
        }
        input.remove_prefix(length);
    }
    std::size_t used = 0;
    ShiftBack(cd, one, used);
    output.append(one.data(), used);
    return output;
}

// lossy is set where anything of the input did not go over as itself.
std::string Convert(const IconvHandle& handle, std::string_view input, const Replacement& replacement, bool& lossy)
{
    auto* cd = static_cast<iconv_t>(handle.get());
    bool substituted = false;
    bool replaced = false;
    std::string output = ConvertInPieces(cd, input, replacement, substituted, replaced);
    lossy = substituted || replaced;
    if (!substituted || !replacement.utf8Input)
        return output;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return ConvertByCharacter(cd, input);
}

std::string Convert(const IconvHandle& handle, std::string_view input, const Replacement& replacement)
{
    bool lossy = false;
    return Convert(handle, input, replacement, lossy);
}

}  // namespace

bool CharsetKnown(const std::string& name)
{
    return Open(name, "UTF-8") && Open("UTF-8", name);
}

bool CharsetKnownWithoutAscii(const std::string&)
{
    return false;
}

TConverted CharsetFromUtf8(const std::string& name, std::string_view utf8)
{
    TConverted converted;
    converted.bytes = Convert(Open(name, "UTF-8"), utf8, QuestionMark, converted.lost);
    return converted;
}

std::string CharsetToUtf8(const std::string& name, std::string_view bytes)
{
    return Convert(Open("UTF-8", name), bytes, ReplacementCharacter);
}

std::string SystemCharsetName()
{
    return {};
}

}  // namespace textcipher
