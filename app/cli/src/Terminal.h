#pragma once

#include <string>

namespace textcipher {

// A key text typed at the controlling terminal after a prompt, not echoed.
// Backspace and Ctrl+U edit it, Enter ends it; Ctrl+C restores the terminal
// and interrupts the program as it would anywhere. Raises EUsageError when
// there is no terminal.
std::string AskKeyText();

}  // namespace textcipher
