#pragma once

// How a failure's message reaches the user, in every front end alike.

#include "settings/Charset.h"

#include <string>
#include <string_view>

namespace textcipher {

// A failure's message (bytes in charset) as it is shown: with a period by
// platform::MessageWithPeriod, in UTF-8.
std::string FailureText(std::string_view message, const TCharset& charset);

}  // namespace textcipher
