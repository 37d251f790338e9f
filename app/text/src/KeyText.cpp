/*
 * Looks the variable up anew on each call; only a null result selects the default.
 */
#include "text/KeyText.h"

#include <cstdlib>

namespace textcipher {

std::string KeyText()
{
    const char* value = std::getenv("TEXTCIPHER_KEY_TEXT");
    return value != nullptr ? std::string(value) : std::string("731");
}

}  // namespace textcipher
