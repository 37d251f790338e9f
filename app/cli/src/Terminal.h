#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace textcipher {

// Key texts typed at the terminal, wiped when they go out of scope.
struct TTypedKeys {
    std::vector<std::string> lines;

    TTypedKeys() = default;
    ~TTypedKeys();
    TTypedKeys(const TTypedKeys&) = delete;
    TTypedKeys& operator=(const TTypedKeys&) = delete;
};

// Asks each of prompts in turn at the controlling terminal (the console on
// Windows, whatever standard input and output are), opened once for all of
// them, and reads each answer without echo into typed. Backspace and Ctrl+U
// edit a line, Enter ends it; Ctrl+C restores the terminal and interrupts
// the program as it would anywhere. false when the input ends at a question
// (KeyLine.h). Raises EUsageError when there is no terminal.
bool AskAtTerminal(std::span<const std::string_view> prompts, TTypedKeys& typed);

// The key text for --ask-key, asked once, or twice and refused unless both
// answers agree (a mistyped key text for encrypting would be found only when
// nothing decrypts). An answer that holds a control character, and a bare
// Enter, are refused with a line saying so and the questions asked again:
// the empty key text is --empty-key-text, as it is a choice of its own in
// the window's dialog (KeyTextAnswersRefusal). Raises EUsageError when the
// input ends at a question or the answers differ.
std::string AskKeyText(bool twice);

}  // namespace textcipher
