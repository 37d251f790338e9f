// The settings on every system, with the code pages both Linux and Windows
// name alike.

#include "settings/Charset.h"
#include "settings/KeyText.h"

#include "CharsetCases.h"
#include "Environment.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace {

using textcipher::TCharset;
using testsupport::Hex;

struct Conversion {
    const char* charset;
    std::string utf8;
    std::string bytes;
};

std::string Repeated(std::string_view text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// Texts whose bytes in a code page are known: from UTF-8 and back.
const Conversion RoundTrips[] = {
    // clang-format off
    {"windows-1252", "Gr\u00fc\u00dfe \u20ac", "Gr\xFC\xDF" "e \x80"},
    {"windows-1252", "", ""},
    {"cp1252", "\u00e9t\u00e9", "\xE9t\xE9"},
    {"cp932", "a\u3042b", "a\x82\xA0" "b"},
    {"cp932", "\u6f22\u5b57", "\x8A\xBF\x8E\x9A"},
    // Long enough that characters of two or three bytes lie across the
    // pieces in which a system may convert: "a" puts them off the even
    // boundaries.
    {"windows-1252", "a" + Repeated("\u00fc", 200), "a" + Repeated("\xFC", 200)},
    {"cp932", "a" + Repeated("\u3042", 200), "a" + Repeated("\x82\xA0", 200)},
    {"UTF-8", "a\U0001F600\u00e9", "a\xF0\x9F\x98\x80\xC3\xA9"},
    // clang-format on
};

TEST(Charset, CodePageRoundTrips)
{
    for (const auto& c : RoundTrips) {
        const TCharset charset = TCharset::Named(c.charset);
        EXPECT_EQ(Hex(charset.FromUtf8(c.utf8)), Hex(c.bytes)) << c.charset;
        // A text handed over converts alike.
        EXPECT_EQ(Hex(charset.FromUtf8(std::string(c.utf8))), Hex(c.bytes)) << c.charset;
        EXPECT_EQ(charset.ToUtf8(c.bytes), c.utf8) << c.charset;
    }
}

// What does not come back: one "?" for each character the set lacks,
// whatever its length in UTF-16, and for each broken piece of UTF-8 (a byte,
// or a whole sequence that has the form of a character but is none), so that
// one text is one byte string on every system.
const Conversion OneWay[] = {
    // clang-format off
    // No look-alikes either: U+0101 is not "a", U+221E not "8".
    {"windows-1252", "a\u6f22b\u0101c\u221e", "a?b?c?"},
    {"cp932", "\u00e9x", "?x"},
    {"windows-1252", "a\U0001F600b", "a?b"},
    {"windows-1252", "\U0001F600\U0001F600\u00fc\U00010348", "??\xFC?"},
    {"cp932", "\u3042\U0001F600\u3042", "\x82\xA0?\x82\xA0"},
    {"windows-1252", "a\xE6\xBC" "b\xFF", "a??b?"},
    {"windows-1252", "\xF0\x9F\x98" "c", "???c"},                   // an emoji cut short
    {"windows-1252", "a\xF0\x9F\x98", "a???"},                      // ... at the end
    {"windows-1252", "\xC0\x80" "a\xE0\x80\x80" "b", "??a?b"},   // overlong forms
    {"windows-1252", "\xED\xA0\x80\xED\xB8\x80", "??"},         // UTF-8 of a surrogate pair
    {"windows-1252", "\xF4\x90\x80\x80\xF5\x80", "???"},        // beyond U+10FFFF
    {"cp932", "\x80\xBF\u3042", "??\x82\xA0"},                   // stray trail bytes
    {"UTF-8", "a\xFF\xED\xA0\x80" "b", "a??b"},
    // clang-format on
};

TEST(Charset, WhatDoesNotComeBack)
{
    for (const auto& c : OneWay)
        EXPECT_EQ(Hex(TCharset::Named(c.charset).FromUtf8(c.utf8)), Hex(c.bytes)) << c.charset << " " << Hex(c.utf8);
}

// The exact conversion gives what FromUtf8 gives where nothing is lost, and
// nothing where a "?" would stand for a character or a broken piece; a lone
// such piece deep in a long text counts too, whichever piece of the system's
// conversion it falls in.
TEST(Charset, ExactlyOrNotAtAll)
{
    for (const auto& c : RoundTrips)
        EXPECT_EQ(TCharset::Named(c.charset).FromUtf8Exactly(c.utf8), c.bytes) << c.charset << " " << Hex(c.utf8);
    for (const auto& c : OneWay)
        EXPECT_EQ(TCharset::Named(c.charset).FromUtf8Exactly(c.utf8), std::nullopt) << c.charset << " " << Hex(c.utf8);
    // clang-format off
    const std::string longText = Repeated("\u00fc", 100000);
    EXPECT_EQ(TCharset::Named("windows-1252").FromUtf8Exactly(longText), Repeated("\xFC", 100000));
    EXPECT_EQ(TCharset::Named("windows-1252").FromUtf8Exactly(longText + "\u6f22"), std::nullopt);
    EXPECT_EQ(TCharset::Named("windows-1252").FromUtf8Exactly(longText + "\U0001F600" + longText), std::nullopt);
    EXPECT_EQ(TCharset::Named("cp932").FromUtf8Exactly(Repeated("\u3042", 50000) + "\u00e9"), std::nullopt);
    // A text of "?" is carried: only what stood for something else is lost.
    EXPECT_EQ(TCharset::Named("windows-1252").FromUtf8Exactly("??"), "??");
    // clang-format on
}

TEST(Charset, Utf8KeepsBytesAsTheyAre)
{
    const TCharset utf8;
    EXPECT_TRUE(utf8.IsUtf8());
    const std::string bytes("\xFF\x00\xC3\xA9", 4);
    EXPECT_EQ(utf8.FromUtf8(bytes), bytes);
    EXPECT_EQ(utf8.FromUtf8Exactly(bytes), bytes);
    EXPECT_EQ(utf8.ToUtf8(bytes), bytes);
}

TEST(Charset, LongTextsConvertWhole)
{
    // clang-format off
    const Conversion pieces[] = {
        {"windows-1252", "\u20ac\u6f22", "\x80?"},
        {"windows-1252", "\U0001F600a\xFF", "?a?"},
    };
    // clang-format on
    for (const auto& piece : pieces)
        EXPECT_EQ(TCharset::Named(piece.charset).FromUtf8(Repeated(piece.utf8, 100000)), Repeated(piece.bytes, 100000));
}

TEST(Charset, UnknownNamesAreRefused)
{
    using testsupport::UnknownCharsetMessage;
    testsupport::ExpectRefused({
        {"no-such-charset", UnknownCharsetMessage("no-such-charset")},
        {"windows-99999", UnknownCharsetMessage("windows-99999")},
    });
}

// Settings come from the environment; each case sets and restores it.
class EnvironmentTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        testsupport::SetEnvironment("TEXTCIPHER_KEY_TEXT", std::nullopt);
        testsupport::SetEnvironment("TEXTCIPHER_ENCODING", std::nullopt);
        testsupport::SetEnvironment("TEXTCIPHER_ASK_KEY", std::nullopt);
    }
};

// Only "1" asks: a launcher's setting is exact, so that "0" or "no" never
// turns the dialog on.
TEST_F(EnvironmentTest, AskKey)
{
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {std::nullopt, false}, {"1", true}, {"", false}, {"0", false}, {"yes", false}, {"11", false}, {" 1", false},
    };
    for (const auto& [value, asks] : cases) {
        testsupport::SetEnvironment("TEXTCIPHER_ASK_KEY", value);
        EXPECT_EQ(textcipher::AskKey(), asks) << value.value_or("(unset)");
    }
}

TEST_F(EnvironmentTest, KeyText)
{
    testsupport::SetEnvironment("TEXTCIPHER_KEY_TEXT", std::nullopt);
    EXPECT_EQ(textcipher::KeyText(), "731");
    testsupport::SetEnvironment("TEXTCIPHER_KEY_TEXT", "");
    EXPECT_EQ(textcipher::KeyText(), "");
    // clang-format off
    testsupport::SetEnvironment("TEXTCIPHER_KEY_TEXT", "Schl\xC3\xBC" "ssel");
    EXPECT_EQ(textcipher::KeyText(), "Schl\xC3\xBC" "ssel");
    EXPECT_EQ(textcipher::KeyText(TCharset::Named("windows-1252")), "Schl\xFC" "ssel");
    // clang-format on
    testsupport::SetEnvironment("TEXTCIPHER_KEY_TEXT", "k\U0001F600y");
    EXPECT_EQ(textcipher::KeyText(TCharset::Named("windows-1252")), "k?y");
}

TEST_F(EnvironmentTest, CharsetSetting)
{
    testsupport::SetEnvironment("TEXTCIPHER_ENCODING", "windows-1252");
    EXPECT_EQ(textcipher::CharsetSetting().Name(), "windows-1252");
    testsupport::SetEnvironment("TEXTCIPHER_ENCODING", "bogus");
    EXPECT_THROW(textcipher::CharsetSetting(), textcipher::ECharsetError);
}

// Unset or empty, the setting is the system's own set.
TEST_F(EnvironmentTest, CharsetSettingDefault)
{
    for (const std::optional<std::string>& value : {std::optional<std::string>(), std::optional<std::string>("")}) {
        testsupport::SetEnvironment("TEXTCIPHER_ENCODING", value);
        const TCharset charset = textcipher::CharsetSetting();
        EXPECT_EQ(charset.Name(), TCharset::System().Name());
        EXPECT_EQ(charset.IsUtf8(), TCharset::System().IsUtf8());
    }
}

}  // namespace
