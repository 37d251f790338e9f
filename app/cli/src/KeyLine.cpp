#include "KeyLine.h"

#include "Terminal.h"
#include "UsageError.h"

#include "platform/Utf8.h"
#include "platform/Wipe.h"
#include "settings/KeyText.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace textcipher {

namespace {

constexpr int ControlC = 0x03;
constexpr int Backspace = 0x08;
constexpr int ControlU = 0x15;
constexpr int Delete = 0x7F;

// The units of line's last character: a UTF-8 lead byte with the
// continuation bytes after it, so that one Backspace takes back one
// character whatever its length.
std::size_t LastCharacterLength(std::string_view line)
{
    return platform::LastUtf8CharacterLength(line);
}

// ... and in UTF-16, a surrogate pair whole.
std::size_t LastCharacterLength(std::wstring_view line)
{
    const auto isHigh = [](wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    const auto isLow = [](wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    if (line.size() >= 2 && isLow(line.back()) && isHigh(line[line.size() - 2]))
        return 2;
    return line.empty() ? 0 : 1;
}

// A key text leaves no erased characters behind in the line's buffer.
template <class Char>
void Shorten(std::basic_string<Char>& line, std::size_t length)
{
    platform::SecureWipe(line.data() + length, (line.size() - length) * sizeof(Char));
    line.resize(length);
}

template <class Char>
TKeyLineStep Type(std::basic_string<Char>& line, int key, int endOfInput)
{
    if (key == '\r' || key == '\n')
        return TKeyLineStep::Entered;
    if (key < 0 || (key == endOfInput && line.empty())) {
        Shorten(line, 0);
        return TKeyLineStep::Ended;
    }
    if (key == ControlC) {
        Shorten(line, 0);
        return TKeyLineStep::Interrupted;
    }
    if (key == Backspace || key == Delete)
        Shorten(line, line.size() - LastCharacterLength(line));
    else if (key == ControlU)
        Shorten(line, 0);
    else if (key != endOfInput)
        // A control character is kept, so that the answer is refused: an
        // arrow key's sequence, its ESC dropped, would change the key text
        // without a word.
        line.push_back(static_cast<Char>(key));
    return TKeyLineStep::Typing;
}

}  // namespace

TKeyLineStep TypeKey(std::string& line, int key, int endOfInput)
{
    return Type(line, key, endOfInput);
}

TKeyLineStep TypeKey(std::wstring& line, int key, int endOfInput)
{
    return Type(line, key, endOfInput);
}

TTypedKeys::~TTypedKeys()
{
    for (std::string& line : lines)
        platform::SecureWipe(line.data(), line.size());
}

bool HoldsControlCharacter(std::string_view line)
{
    return std::any_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == Delete;
    });
}

std::string AskKeyText(bool twice)
{
    // A refusal is a line before the questions asked again.
    std::string_view refusal;
    for (;;) {
        const std::string first = std::string(refusal) + "Key text: ";
        const std::array<std::string_view, 2> prompts = {first, "Key text again: "};
        TTypedKeys typed;
        if (!AskAtTerminal(std::span(prompts).first(twice ? 2 : 1), typed))
            throw EUsageError("no key text: the input ended at the question");
        if (std::any_of(typed.lines.begin(), typed.lines.end(), HoldsControlCharacter)) {
            refusal = KeyTextControlLine;
            continue;
        }
        switch (KeyTextAnswersRefusal(typed.lines[0], typed.lines[twice ? 1 : 0], false)) {
            case TKeyTextRefusal::None:
                return typed.lines[0];
            case TKeyTextRefusal::Differ:
                throw EUsageError("the key texts typed differ");
            case TKeyTextRefusal::Empty:
            case TKeyTextRefusal::Both:
                refusal = KeyTextEmptyAskedLine;
                continue;
        }
    }
}

}  // namespace textcipher
