#include "text/Blanks.h"

#include "platform/Utf8.h"

namespace textcipher {

namespace {

bool IsBlank(char32_t character)
{
    switch (character) {
        case U'\t':
        case U'\n':
        case U'\v':
        case U'\f':
        case U'\r':
        case U' ':
        case U'\u0085':  // next line
        case U'\u00A0':  // no-break space, as chats copy a trailing space
        case U'\u1680':
        case U'\u2028':  // line and paragraph separators
        case U'\u2029':
        case U'\u202F':
        case U'\u205F':
        case U'\u3000':
        case U'\uFEFF':  // a byte-order mark, from a file pasted whole
            return true;
        default:
            return character >= U'\u2000' && character <= U'\u200A';  // the spaces of typesetting
    }
}

}  // namespace

std::string_view WithoutBlanksAround(std::string_view utf8)
{
    while (!utf8.empty()) {
        const platform::TUtf8Character first = platform::DecodeUtf8(utf8);
        if (!first.Valid() || !IsBlank(first.point))
            break;
        utf8.remove_prefix(first.length);
    }
    while (!utf8.empty()) {
        const std::size_t length = platform::LastUtf8CharacterLength(utf8);
        const platform::TUtf8Character last = platform::DecodeUtf8(utf8.substr(utf8.size() - length));
        if (last.length != length || !last.Valid() || !IsBlank(last.point))
            break;
        utf8.remove_suffix(length);
    }
    return utf8;
}

}  // namespace textcipher
