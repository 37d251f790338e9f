#pragma once

#include <string>

namespace textcipher {

// The setting KeyText: the environment variable TEXTCIPHER_KEY_TEXT when it
// is set (even to the empty text), else "731".
std::string KeyText();

}  // namespace textcipher
