/*
 * Words the message for a text a character set could not take; the two public functions differ
 * only in the subject they pass.
 */
#include "settings/NotCarried.h"

namespace textcipher {

namespace {

std::string NotCarried(std::string_view what, std::string_view utf8, const TCharset& charset)
{
    // Malformed bytes are ruled out first, or the message would blame the character set for them.
    if (!IsWellFormedUtf8(utf8))
        return std::string(what) + " is not valid UTF-8";
    return std::string(what) + " has characters that \"" + charset.Name() + "\" cannot carry";
}

}  // namespace

std::string TextNotCarried(std::string_view utf8, const TCharset& charset)
{
    return NotCarried("the text", utf8, charset);
}

std::string KeyTextNotCarried(std::string_view utf8, const TCharset& charset)
{
    return NotCarried("the key text", utf8, charset);
}

}  // namespace textcipher
