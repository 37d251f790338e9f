#include "form/EnteredText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// In the unit of each host's toolkit: char16_t for Qt, wchar_t on Windows.
template <class Unit>
std::basic_string<Unit> As(std::u16string_view units)
{
    return {units.begin(), units.end()};
}

// The units as numbers, for a failure's message.
std::string Shown(std::u16string_view units)
{
    std::string shown;
    for (const char16_t unit : units)
        shown += std::to_string(static_cast<unsigned>(unit)) + " ";
    return shown;
}

template <class Unit>
class EnteredText : public ::testing::Test {
};
using Units = ::testing::Types<char16_t, wchar_t>;
TYPED_TEST_SUITE(EnteredText, Units);

TYPED_TEST(EnteredText, FirstLine)
{
    struct Case {
        const char* name;
        std::u16string_view text;
        std::u16string_view first;
    };
    // clang-format off
    const Case cases[] = {
        {"LF",                  u"ab\ncd",          u"ab"},
        {"CR",                  u"ab\rcd",          u"ab"},
        {"CRLF",                u"ab\r\ncd",        u"ab"},
        {"LF before CR",        u"a\nb\rc",         u"a"},
        {"no line break",       u"abc",             u"abc"},
        {"empty",               u"",                u""},
        {"a break first",       u"\r\nab",          u""},
        {"a break last",        u"ab\n",            u"ab"},
        {"outside 16 bits",     u"\U0001F600\nx",   u"\U0001F600"},
        {"other breaks stay",   u"a\u2028b\x0B" "c", u"a\u2028b\x0B" "c"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::basic_string<TypeParam> text = As<TypeParam>(c.text);
        EXPECT_EQ(textcipher::FirstLine(std::basic_string_view<TypeParam>(text)), As<TypeParam>(c.first)) << c.name;
    }
}

// Each key event's units and what enters for it.
TYPED_TEST(EnteredText, SurrogateJoining)
{
    struct Event {
        std::u16string_view typed;
        std::u16string_view entered;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
    };
    const std::u16string_view high = u"\xD83D";
    const std::u16string_view low = u"\xDE00";
    const std::u16string_view pair = u"\xD83D\xDE00";
    const std::u16string highThenB = std::u16string(high) + u"b";
    const std::u16string aThenHigh = u"a" + std::u16string(high);
    // clang-format off
    const Case cases[] = {
        {"a pair in two events",              {{high, u""}, {low, pair}}},
        {"a pair in one event",               {{pair, pair}}},
        {"a pair after a pair",               {{high, u""}, {low, pair}, {high, u""}, {low, pair}}},
        {"a first half before a character",   {{high, u""}, {u"b", highThenB}}},
        {"a first half before a first half",  {{high, u""}, {high, high}, {low, pair}}},
        {"a second half alone",               {{u"a", u"a"}, {low, low}}},
        {"an event of no text in between",    {{high, u""}, {u"", u""}, {low, pair}}},
        {"a first half last waits",           {{u"a", u"a"}, {high, u""}}},
        {"a first half ending a longer text", {{aThenHigh, aThenHigh}, {low, low}}},
        {"plain text",                        {{u"a", u"a"}, {u"bc", u"bc"}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        textcipher::TSurrogateJoining<TypeParam> joining;
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const std::basic_string<TypeParam> typed = As<TypeParam>(c.events[i].typed);
            EXPECT_EQ(joining.Typed(typed), As<TypeParam>(c.events[i].entered))
                << c.name << ", event " << i << ": " << Shown(c.events[i].typed);
        }
    }
}

}  // namespace
