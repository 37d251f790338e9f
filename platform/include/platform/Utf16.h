#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-8 and the UTF-16 of Windows' wide interfaces. A broken sequence
// becomes U+FFFD (either way), as the system's own conversions do.
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

}  // namespace platform
