#pragma once

#include <string>
#include <string_view>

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
// that no half-typed line is taken for a key text, and is dropped within a
// line; Ctrl+C interrupts; Backspace erases the last character and Ctrl+U
// the whole line; any other control character is kept, for
// HoldsControlCharacter to refuse. What is erased is wiped. line holds UTF-8
// bytes or UTF-16 units, and key is one of them.
TKeyLineStep TypeKey(std::string& line, int key, int endOfInput);
TKeyLineStep TypeKey(std::wstring& line, int key, int endOfInput);

// The line a refused answer leaves before the key-text questions are asked
// again: one that holds a control character (an arrow key, Escape, a C0
// byte but Tab), which no one means as part of a key text, and a bare Enter,
// which is never the empty key text.
inline constexpr std::string_view KeyTextControlLine =
    "The key text holds a control character, as an arrow key types. Type it again.\n";
inline constexpr std::string_view KeyTextEmptyAskedLine =
    "A bare Enter is never the empty key text: type one, or give --empty-key-text.\n";

// Whether an answer holds a control character: a C0 byte but Tab, or DEL.
bool HoldsControlCharacter(std::string_view line);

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
