#include "settings/Charset.h"
#include "settings/KeyText.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using textcipher::TCharset;
using testsupport::Hex;

struct Conversion {
    const char* charset;
    std::string utf8;
    std::string bytes;
};

// Texts whose bytes in a code page are known: from UTF-8 and back.
const Conversion RoundTrips[] = {
    // clang-format off
    {"windows-1252", "Gr\u00fc\u00dfe \u20ac", "Gr\xFC\xDF" "e \x80"},
    // clang-format on
    {"windows-1252", "", ""},
    {"ISO-8859-15", "\u20ac", "\xA4"},
    {"EUC-JP", "\u6f22\u5b57", "\xB4\xC1\xBB\xFA"},
    // clang-format off
    {"CP932", "a\u3042b", "a\x82\xA0" "b"},
    // clang-format on
};

TEST(Charset, CodePageRoundTrips)
{
    for (const auto& c : RoundTrips) {
        const TCharset charset = TCharset::Named(c.charset);
        EXPECT_EQ(Hex(charset.FromUtf8(c.utf8)), Hex(c.bytes)) << c.charset;
        EXPECT_EQ(charset.ToUtf8(c.bytes), c.utf8) << c.charset;
    }
}

TEST(Charset, MissingCharactersBecomeQuestionMarks)
{
    const TCharset charset = TCharset::Named("windows-1252");
    EXPECT_EQ(charset.FromUtf8("a\u6f22b\U0001F600c"), "a?b?c");
    // Broken UTF-8 costs one "?" per stray byte, never the bytes after it.
    // clang-format off
    EXPECT_EQ(charset.FromUtf8("a\xE6\xBC" "b\xFF"), "a??b?");
    // clang-format on
}

TEST(Charset, InvalidBytesBecomeReplacementCharacters)
{
    // clang-format off
    EXPECT_EQ(TCharset::Named("windows-1252").ToUtf8("a\x81" "b\x8D"), "a\uFFFDb\uFFFD");
    // clang-format on
    // A lead byte with no trail byte at the end, and one with a bad trail.
    EXPECT_EQ(TCharset::Named("CP932").ToUtf8("a\x8A"), "a\uFFFD");
    EXPECT_EQ(TCharset::Named("CP932").ToUtf8("\x8A\x01z"), "\uFFFD\x01z");
}

TEST(Charset, Utf8KeepsBytesAsTheyAre)
{
    const TCharset utf8;
    EXPECT_TRUE(utf8.IsUtf8());
    const std::string bytes("\xFF\x00\xC3\xA9", 4);
    EXPECT_EQ(utf8.FromUtf8(bytes), bytes);
    EXPECT_EQ(utf8.ToUtf8(bytes), bytes);
}

TEST(Charset, LongTextsConvertWhole)
{
    std::string utf8;
    std::string expected;
    for (int i = 0; i < 100000; ++i) {
        utf8 += "\u20ac\u6f22";
        expected += "\x80?";
    }
    EXPECT_EQ(TCharset::Named("windows-1252").FromUtf8(utf8), expected);
}

// Names refused, and why: unknown to iconv, or holding ASCII otherwise than
// as the same single bytes, so that neither ciphertext texts nor messages
// would survive.
TEST(Charset, RefusedNames)
{
    const auto unusable = [](const std::string& name) {
        return "Character set \"" + name +
               "\" in TEXTCIPHER_ENCODING cannot carry ciphertext texts: it does not hold the ASCII characters as "
               "the same single bytes";
    };
    const std::pair<std::string, std::string> cases[] = {
        {"no-such-charset", "Unknown character set \"no-such-charset\" in TEXTCIPHER_ENCODING"},
        {"UTF-16LE", unusable("UTF-16LE")},
        {"UTF-16", unusable("UTF-16")},
        {"UTF-32", unusable("UTF-32")},
        {"UCS-2", unusable("UCS-2")},
        {"UTF-7", unusable("UTF-7")},          // "+" starts an escape
        {"IBM037", unusable("IBM037")},        // EBCDIC
        {"SHIFT_JIS", unusable("SHIFT_JIS")},  // "\\" and "~" are yen and overline
    };
    for (const auto& [name, message] : cases) {
        try {
            TCharset::Named(name);
            ADD_FAILURE() << name << " accepted";
        } catch (const textcipher::ECharsetError& e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
    for (const char* name : {"windows-1252", "CP932", "EUC-JP", "ISO-2022-JP", "GB18030", "KOI8-R", "utf8"})
        EXPECT_NO_THROW(TCharset::Named(name)) << name;
}

// Settings come from the environment; each case sets and restores it.
class EnvironmentTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        unsetenv("TEXTCIPHER_KEY_TEXT");
        unsetenv("TEXTCIPHER_ENCODING");
    }
};

TEST_F(EnvironmentTest, KeyText)
{
    unsetenv("TEXTCIPHER_KEY_TEXT");
    EXPECT_EQ(textcipher::KeyText(), "731");
    setenv("TEXTCIPHER_KEY_TEXT", "", 1);
    EXPECT_EQ(textcipher::KeyText(), "");
    // clang-format off
    setenv("TEXTCIPHER_KEY_TEXT", "Schl\xC3\xBC" "ssel", 1);
    EXPECT_EQ(textcipher::KeyText(), "Schl\xC3\xBC" "ssel");
    EXPECT_EQ(textcipher::KeyText(TCharset::Named("windows-1252")), "Schl\xFC" "ssel");
    // clang-format on
}

TEST_F(EnvironmentTest, CharsetSetting)
{
    unsetenv("TEXTCIPHER_ENCODING");
    EXPECT_TRUE(textcipher::CharsetSetting().IsUtf8());
    setenv("TEXTCIPHER_ENCODING", "", 1);
    EXPECT_TRUE(textcipher::CharsetSetting().IsUtf8());
    setenv("TEXTCIPHER_ENCODING", "windows-1252", 1);
    EXPECT_EQ(textcipher::CharsetSetting().Name(), "windows-1252");
    setenv("TEXTCIPHER_ENCODING", "bogus", 1);
    EXPECT_THROW(textcipher::CharsetSetting(), textcipher::ECharsetError);
}

}  // namespace
