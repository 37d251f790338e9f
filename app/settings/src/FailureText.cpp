/*
 * Adds the closing period before the charset turns the whole message into UTF-8.
 */
#include "settings/FailureText.h"

#include "platform/Exceptions.h"

namespace textcipher {

std::string FailureText(std::string_view message, const TCharset& charset)
{
    return charset.ToUtf8(platform::MessageWithPeriod(message));
}

}  // namespace textcipher
