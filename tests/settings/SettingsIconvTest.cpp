// The character sets as iconv names and converts them.

#include "settings/Charset.h"

#include "CharsetCases.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using textcipher::TCharset;
using testsupport::Hex;

TEST(CharsetIconv, MoreRoundTrips)
{
    EXPECT_EQ(Hex(TCharset::Named("ISO-8859-15").FromUtf8("\u20ac")), "A4");
    EXPECT_EQ(Hex(TCharset::Named("EUC-JP").FromUtf8("\u6f22\u5b57")), "B4C1BBFA");
    EXPECT_EQ(TCharset::Named("EUC-JP").ToUtf8("\xB4\xC1\xBB\xFA"), "\u6f22\u5b57");
}

TEST(CharsetIconv, BrokenInputCostsOneReplacementPerStrayByte)
{
    // clang-format off
    EXPECT_EQ(TCharset::Named("windows-1252").ToUtf8("a\x81" "b\x8D"), "a\uFFFDb\uFFFD");
    // clang-format on
    // A lead byte with no trail byte at the end, and one with a bad trail.
    EXPECT_EQ(TCharset::Named("CP932").ToUtf8("a\x8A"), "a\uFFFD");
    EXPECT_EQ(TCharset::Named("CP932").ToUtf8("\x8A\x01z"), "\uFFFD\x01z");
}

// Between two-byte characters "?" stands in ASCII, as any other ASCII
// character would.
TEST(CharsetIconv, ShiftStatesAroundQuestionMarks)
{
    const TCharset jis = TCharset::Named("ISO-2022-JP");
    const std::string bytes = "\x1B$B4A\x1B(B?\x1B$B;z\x1B(B";
    EXPECT_EQ(Hex(jis.FromUtf8("\u6f22\u00e9\u5b57")), Hex(bytes));
    EXPECT_EQ(jis.ToUtf8(bytes), "\u6f22?\u5b57");
}

// Names refused, and why: holding ASCII otherwise than as the same single
// bytes, so that neither ciphertext texts nor messages would survive.
TEST(CharsetIconv, RefusedNames)
{
    using testsupport::UnusableCharsetMessage;
    testsupport::ExpectRefused({
        {"UTF-16LE", UnusableCharsetMessage("UTF-16LE")},
        {"UTF-16", UnusableCharsetMessage("UTF-16")},
        {"UTF-32", UnusableCharsetMessage("UTF-32")},
        {"UCS-2", UnusableCharsetMessage("UCS-2")},
        {"UTF-7", UnusableCharsetMessage("UTF-7")},          // "+" starts an escape
        {"IBM037", UnusableCharsetMessage("IBM037")},        // EBCDIC
        {"SHIFT_JIS", UnusableCharsetMessage("SHIFT_JIS")},  // "\\" and "~" are yen and overline
    });
    for (const char* name : {"windows-1252", "CP932", "EUC-JP", "ISO-2022-JP", "GB18030", "KOI8-R", "utf8"})
        EXPECT_NO_THROW(TCharset::Named(name)) << name;
}

TEST(CharsetIconv, SystemSetIsUtf8)
{
    EXPECT_TRUE(TCharset::System().IsUtf8());
}

}  // namespace
