#pragma once

// The name iconv knows a character set by, where the C library's own list
// lacks one the settings accept elsewhere: one file per C library.

#include <string>

namespace textcipher {

std::string IconvName(const std::string& name);

}  // namespace textcipher
