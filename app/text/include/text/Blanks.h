#pragma once

// What a ciphertext text brings from where it was copied: every front end
// passes over the same blanks around it, and none inside it.

#include <string_view>

namespace textcipher {

// utf8 without the blanks at either end: spaces and tabs, line breaks (CR,
// LF and the others of Unicode), the no-break space a chat puts at the end
// of a copy, the other spaces of Unicode, and the byte-order mark U+FEFF.
// Bytes that are no UTF-8 character end the blanks there.
std::string_view WithoutBlanksAround(std::string_view utf8);

}  // namespace textcipher
