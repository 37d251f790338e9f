#pragma once

// What a single-line field takes of a text that comes in, in the UTF-16
// units of the host's toolkit (char16_t, or wchar_t on Windows).

#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace textcipher {

// text up to its first line break (LF, CR or CRLF), or all of it: what a
// single-line field takes of a paste or a drop.
template <class Unit>
std::basic_string_view<Unit> FirstLine(std::basic_string_view<Unit> text)
{
    constexpr Unit lineBreaks[] = {Unit{'\r'}, Unit{'\n'}};
    return text.substr(0, text.find_first_of(lineBreaks, 0, std::size(lineBreaks)));
}

// The two halves of a character outside the 16-bit range, typed as two key
// events, joined into one entry, so that the character is carried whole.
// A first half alone waits for the next event; it enters before what that
// brings, joined to a second half, or else as a broken character of its own.
template <class Unit>
class TSurrogateJoining {
public:
    // What enters for the units one key event types; nothing while a first
    // half waits, or for an event that types nothing.
    std::basic_string<Unit> Typed(std::basic_string_view<Unit> units)
    {
        if (units.empty())
            return {};
        std::basic_string<Unit> entered;
        if (firstHalf_ != Unit{})
            entered += std::exchange(firstHalf_, Unit{});
        if (units.size() == 1 && IsFirstHalf(units.front()))
            firstHalf_ = units.front();
        else
            entered += units;
        return entered;
    }

private:
    static bool IsFirstHalf(Unit unit)
    {
        const auto value = static_cast<char32_t>(unit);
        return value >= 0xD800 && value <= 0xDBFF;
    }

    Unit firstHalf_{};
};

}  // namespace textcipher
