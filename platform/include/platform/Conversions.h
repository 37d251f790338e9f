#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// value in hexadecimal digits 0-9 and A-F, zero-filled on the left up to
// minDigits.
std::string IntToHex(std::uint64_t value, int minDigits);

// A non-negative 32-bit integer from decimal digits, or from hexadecimal
// digits (either case) after a leading "0x". Anything else (signs, spaces,
// other prefixes, an empty digit run, a value above 2^31 - 1) raises
// EConvertError "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

}  // namespace platform
