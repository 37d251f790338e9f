// The key-text line's rule, both kinds of line: the bytes the terminal
// gives on Linux and the UTF-16 units the console gives on Windows.

#include "KeyLine.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

using textcipher::ControlD;
using textcipher::ControlZ;
using textcipher::ReadKeyLine;
using textcipher::TKeyLineStep;

// A bit mask that picks the character types a row runs with. Both is 3, so it passes both & tests
// in Keys and the row runs twice, while rows with UTF-8 bytes or surrogates name one type only.
enum TLines { Bytes = 1, Units = 2, Both = Bytes | Units };

// What one run leaves behind. The line is held as int so that runs on char and on wchar_t compare
// against the same expected values.
struct Typed {
    TKeyLineStep step;
    std::vector<int> line;
};

// Types keys into an empty line; after the last, the terminal has gone.
template <class Char>
Typed TypeKeys(const std::vector<int>& keys, int endOfInput)
{
    // ReadKeyLine edits this line in place, so what is left in it afterwards is part of the
    // result.
    std::basic_string<Char> line;
    auto key = keys.begin();
    // Once the keys run out this keeps answering -1 without moving the iterator, so a row that
    // lacks an ending key gets Ended instead of a read past the vector. A -1 written in a row has
    // the same meaning.
    const auto readKey = [&] { return key == keys.end() ? -1 : *key++; };
    const TKeyLineStep step = ReadKeyLine(line, readKey, endOfInput);
    std::vector<int> units;
    // Going through the unsigned type stops sign extension: where char is signed, the byte 0xC3
    // would otherwise arrive as -61 and not match the 195 in the row.
    for (Char unit : line)
        units.push_back(static_cast<int>(static_cast<std::make_unsigned_t<Char>>(unit)));
    return {step, units};
}

// The rows are initialised by position, so the order of these fields must match the table in Keys.
struct Row {
    const char* name;
    TLines lines;
    // The one key that ends the input on an empty line. With ControlD here, a typed ControlZ stays
    // in the line like other control characters.
    int endOfInput;
    // Kept as int so that one list can feed both character types and can also hold -1, which is no
    // character.
    std::vector<int> keys;
    TKeyLineStep step;
    // The line expected afterwards, one number for each byte or unit; it is empty for Ended and
    // Interrupted, since the line is wiped then.
    std::vector<int> line;
};

// Short names that keep each row of the table on a single line.
constexpr auto Entered = TKeyLineStep::Entered;
constexpr auto Ended = TKeyLineStep::Ended;
constexpr auto Interrupted = TKeyLineStep::Interrupted;

// Each row is typed from an empty line. For example 'a', 0xF0, 0x9F, 0x98, 0x80, 0x7F, Enter must
// leave only 'a', as one Backspace takes all four bytes.
TEST(KeyLine, Keys)
{
    // clang-format off
    const Row rows[] = {
        {"Enter ends, what follows is not taken", Both, ControlD, {'a', 'b', '\r', 'c'}, Entered, {'a', 'b'}},
        {"a line feed ends", Both, ControlZ, {'a', '\n'}, Entered, {'a'}},
        {"a terminal that has gone ends the input, the line wiped", Both, ControlD, {'a', -1}, Ended, {}},
        {"Ctrl+D on an empty line ends the input", Both, ControlD, {ControlD, 'a'}, Ended, {}},
        {"Ctrl+Z on an empty line ends the input", Both, ControlZ, {ControlZ, 'a'}, Ended, {}},
        {"Enter on an empty line is the empty key text", Both, ControlD, {'\r', 'a'}, Entered, {}},
        {"end of input within a line is dropped", Both, ControlD, {'a', ControlD, 'b', '\r'}, Entered, {'a', 'b'}},
        {"the other system's end of input is a control character", Both, ControlD, {ControlZ, 'a', '\r'}, Entered, {ControlZ, 'a'}},
        {"end of input after the line was cleared", Both, ControlZ, {'a', 0x15, ControlZ}, Ended, {}},
        {"Ctrl+C interrupts, the line wiped", Both, ControlD, {'a', 'b', 0x03, 'c'}, Interrupted, {}},
        {"Backspace erases one character", Both, ControlD, {'a', 'b', 0x08, 'c', '\r'}, Entered, {'a', 'c'}},
        {"Delete erases one character", Both, ControlD, {'a', 'b', 0x7F, 0x7F, '\r'}, Entered, {}},
        {"erasing an empty line", Both, ControlD, {0x7F, 0x08, 'a', '\r'}, Entered, {'a'}},
        {"Ctrl+U clears the line", Both, ControlD, {'a', 'b', 0x15, 'c', '\r'}, Entered, {'c'}},
        // Kept, so that the answer is refused rather than changed without a word.
        {"control characters are kept", Both, ControlD, {0x01, '\t', 0x1B, 0x00, 'a', '\r'}, Entered, {0x01, '\t', 0x1B, 0x00, 'a'}},
        {"an arrow key's sequence is kept whole", Both, ControlD, {'a', 'b', 0x1B, '[', 'D', '\r'}, Entered, {'a', 'b', 0x1B, '[', 'D'}},
        {"Backspace erases a control character", Both, ControlD, {'a', 0x1B, 0x7F, '\r'}, Entered, {'a'}},
        {"bytes of UTF-8 are kept", Bytes, ControlD, {0xC3, 0xBC, 0xFF, '\r'}, Entered, {0xC3, 0xBC, 0xFF}},
        {"Backspace erases a character of two bytes", Bytes, ControlD, {'a', 0xC3, 0xBC, 0x7F, '\r'}, Entered, {'a'}},
        {"Backspace erases a character of four bytes", Bytes, ControlD, {'a', 0xF0, 0x9F, 0x98, 0x80, 0x7F, '\r'}, Entered, {'a'}},
        {"stray continuation bytes go with the byte before", Bytes, ControlD, {'a', 'b', 0x80, 0x80, 0x7F, '\r'}, Entered, {'a'}},
        {"UTF-16 units are kept", Units, ControlZ, {0xFC, 0xD83D, 0xDE00, '\r'}, Entered, {0xFC, 0xD83D, 0xDE00}},
        {"Backspace erases a surrogate pair", Units, ControlZ, {'a', 0xD83D, 0xDE00, 0x08, '\r'}, Entered, {'a'}},
        {"Backspace erases a lone low surrogate alone", Units, ControlZ, {'a', 0xDE00, 0x08, '\r'}, Entered, {'a'}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Two separate tests and no else, because a Both row has to go through each of them.
        if ((row.lines & Bytes) != 0) {
            const Typed typed = TypeKeys<char>(row.keys, row.endOfInput);
            EXPECT_EQ(typed.step, row.step) << "bytes";
            EXPECT_EQ(typed.line, row.line) << "bytes";
        }
        // The units in the rows all fit in 16 bits, so they survive whether wchar_t is 16 bits
        // wide, as on Windows, or 32, as on Linux.
        if ((row.lines & Units) != 0) {
            const Typed typed = TypeKeys<wchar_t>(row.keys, row.endOfInput);
            EXPECT_EQ(typed.step, row.step) << "units";
            EXPECT_EQ(typed.line, row.line) << "units";
        }
    }
}

// What refuses a typed answer: a C0 byte but Tab, and DEL; never a byte of
// UTF-8 beyond ASCII, whose trail bytes lie where C1 would.
TEST(KeyLine, HoldsControlCharacter)
{
    struct Case {
        // A std::string with its own length, so that a zero byte can stand inside: "a\0b" given as
        // a plain literal would stop after the 'a'.
        std::string line;
        bool holds;
    };
    // clang-format off
    const Case cases[] = {
        {"", false}, {"key text", false}, {"a\tb", false}, {"Schl\xC3\xBC" "ssel \xF0\x9F\x98\x80", false},
        {"\xC2\x85\xC2\x9B", false}, {"ab\x1B[D", true}, {std::string("a\0b", 3), true}, {"\x01", true},
        {"x\x1F", true}, {"\x7F", true}, {"\x1A", true}, {"\r", true},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(textcipher::HoldsControlCharacter(c.line), c.holds) << testing::PrintToString(c.line);
}

}  // namespace
