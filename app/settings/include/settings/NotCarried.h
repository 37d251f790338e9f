#pragma once

// Why a text or a key text is refused where a character set cannot carry it
// whole: a "?" in place of what the set lacks would be encrypted as if it
// had been typed, and a key text's key would not be the one typed. The
// command line and the page's module API refuse in these words.

#include "settings/Charset.h"

#include <string>
#include <string_view>

namespace textcipher {

// Of utf8, a text to encrypt: broken UTF-8, or a character the set lacks.
std::string TextNotCarried(std::string_view utf8, const TCharset& charset);

// The same of a key text.
std::string KeyTextNotCarried(std::string_view utf8, const TCharset& charset);

}  // namespace textcipher
