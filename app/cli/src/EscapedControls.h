#pragma once

#include <string>
#include <string_view>

namespace textcipher {

// A message as it may go to a terminal: input it quotes keeps its
// characters, but a control character (C0, DEL, C1) or a byte that is no
// UTF-8 character, which could move the cursor, overwrite the line or drive
// the terminal, is shown escaped: "\t", "\n", "\r", "\x1B" for a byte,
// "\u009B" for a C1 character.
std::string EscapedControls(std::string_view message);

}  // namespace textcipher
