#pragma once

#include <string>

namespace textcipher {

// Where one key leaves the line of the key-text question.
enum class TKeyLineStep {
    Typing,       // the line goes on
    Entered,      // the line is the key text
    Ended,        // the input ended before Enter: the line is wiped, and is no key text
    Interrupted,  // Ctrl+C: the line is wiped and the question ends unanswered
};

// What ends input on an empty line: Ctrl+D at a POSIX terminal, Ctrl+Z at a
// Windows console.
constexpr int ControlD = 0x04;
constexpr int ControlZ = 0x1A;

// The rule of the key-text line on every system: Enter enters it; endOfInput
// on an empty line, or a terminal that has gone (key -1), ends the input, so
// that no half-typed or empty line is taken for a key text; Ctrl+C
// interrupts; Backspace erases the last character and Ctrl+U the whole line;
// any other control character is dropped. What is erased is wiped. line
// holds UTF-8 bytes or UTF-16 units, and key is one of them.
TKeyLineStep TypeKey(std::string& line, int key, int endOfInput);
TKeyLineStep TypeKey(std::wstring& line, int key, int endOfInput);

// Types the keys readKey() gives into line until one ends it.
template <class Char, class ReadKey>
TKeyLineStep ReadKeyLine(std::basic_string<Char>& line, ReadKey readKey, int endOfInput)
{
    for (;;) {
        const TKeyLineStep step = TypeKey(line, readKey(), endOfInput);
        if (step != TKeyLineStep::Typing)
            return step;
    }
}

}  // namespace textcipher
