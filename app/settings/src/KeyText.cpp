#include "settings/KeyText.h"

#include "platform/Environment.h"

namespace textcipher {

std::string KeyText()
{
    return platform::EnvironmentVariable("TEXTCIPHER_KEY_TEXT").value_or(std::string(DefaultKeyText));
}

std::string KeyText(const TCharset& charset)
{
    return charset.FromUtf8(KeyText());
}

bool AskKey()
{
    return platform::EnvironmentVariable("TEXTCIPHER_ASK_KEY") == "1";
}

}  // namespace textcipher
