// The blanks a copy brings around a ciphertext text, which every front end
// passes over by the one rule.

#include "text/Blanks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using textcipher::WithoutBlanksAround;

TEST(Blanks, EachBlankAtEitherEnd)
{
    // clang-format off
    const char* const blanks[] = {
        " ", "\t", "\n", "\r", "\v", "\f",
        "\xC2\x85",                        // U+0085 next line
        "\xC2\xA0",                        // U+00A0 no-break space
        "\xE1\x9A\x80",                    // U+1680 ogham space mark
        "\xE2\x80\x80", "\xE2\x80\x8A",    // U+2000 and U+200A, the ends of the typesetting spaces
        "\xE2\x80\xA8", "\xE2\x80\xA9",    // U+2028 line separator, U+2029 paragraph separator
        "\xE2\x80\xAF",                    // U+202F narrow no-break space
        "\xE2\x81\x9F",                    // U+205F medium mathematical space
        "\xE3\x80\x80",                    // U+3000 ideographic space
        "\xEF\xBB\xBF",                    // U+FEFF byte-order mark
    };
    // clang-format on
    const std::string text = "05000000AB";
    for (const std::string blank : blanks) {
        SCOPED_TRACE(testing::PrintToString(blank));
        EXPECT_EQ(WithoutBlanksAround(blank + text), text);
        EXPECT_EQ(WithoutBlanksAround(text + blank), text);
        EXPECT_EQ(WithoutBlanksAround(blank + blank + text + blank + "\r\n"), text);
        EXPECT_EQ(WithoutBlanksAround(blank), "");
        // Inside, a blank is part of the text and fails there.
        EXPECT_EQ(WithoutBlanksAround("0500" + blank + "00"), "0500" + blank + "00");
    }
}

TEST(Blanks, WhatIsNoBlank)
{
    struct Case {
        const char* name;
        std::string text;
        std::string left;
    };
    // clang-format off
    const Case cases[] = {
        {"empty", "", ""},
        {"the characters next to the spaces", "\xE2\x80\x8B" "00\xE1\xA0\x8E", "\xE2\x80\x8B" "00\xE1\xA0\x8E"},  // U+200B, U+180E
        {"other control characters", std::string("\0" "00\x1B", 4), std::string("\0" "00\x1B", 4)},
        {"a no-break space in Latin-1 is no UTF-8", "\xA0" "00\xA0", "\xA0" "00\xA0"},
        {"a blank cut short ends the blanks", "\xE3\x80" "00 \xE3\x80", "\xE3\x80" "00 \xE3\x80"},
        {"trail bytes before a blank", "00\x80\xC2\xA0", "00\x80"},
        {"an overlong space", "\xC0\xA0" "00", "\xC0\xA0" "00"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(WithoutBlanksAround(c.text), c.left) << c.name;
}

}  // namespace
