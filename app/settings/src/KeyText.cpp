#include "settings/KeyText.h"

#include <cstdlib>

namespace textcipher {

std::string KeyText()
{
    const char* value = std::getenv("TEXTCIPHER_KEY_TEXT");
    return value != nullptr ? std::string(value) : std::string("731");
}

std::string KeyText(const TCharset& charset)
{
    return charset.FromUtf8(KeyText());
}

}  // namespace textcipher
