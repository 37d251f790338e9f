#pragma once

// What the character-set rules need of the system: one file per system
// (iconv, or the Windows code-page conversions).

#include <string>
#include <string_view>

namespace textcipher {

// Whether the system converts between name and UTF-8 both ways.
bool CharsetKnown(const std::string& name);
// Whether the system knows name only as a set that does not hold ASCII as
// the same single bytes, with no conversion to show it (false where the
// conversion itself shows it).
bool CharsetKnownWithoutAscii(const std::string& name);
// Text in a character set, and whether a character of it was lost on the
// way (became "?").
struct TConverted {
    std::string bytes;
    bool lost = false;
};

// Well-formed UTF-8 in; each character the set lacks becomes one "?", also
// one beyond U+FFFF, however the system takes such a character apart.
TConverted CharsetFromUtf8(const std::string& name, std::string_view utf8);
// A byte the set does not define becomes what the system makes of it
// (U+FFFD where it has no character for it).
std::string CharsetToUtf8(const std::string& name, std::string_view bytes);
// The character set the system's programs use for 8-bit text; empty for
// UTF-8.
std::string SystemCharsetName();

}  // namespace textcipher
