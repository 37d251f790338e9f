// The character sets as Windows names and converts them: its code pages.

#include "settings/Charset.h"

#include "CharsetCases.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using textcipher::TCharset;
using testsupport::Hex;

TEST(CharsetWin32, NamesOfCodePages)
{
    for (const char* name : {"windows-1252", "WINDOWS-1252", "cp1252", "CP932", "Windows-1251", "UTF-8", "utf-8"})
        EXPECT_NO_THROW(TCharset::Named(name)) << name;
    using testsupport::UnknownCharsetMessage;
    testsupport::ExpectRefused({
        {"latin1", UnknownCharsetMessage("latin1")},
        {"ISO-8859-1", UnknownCharsetMessage("ISO-8859-1")},
        {"utf8", UnknownCharsetMessage("utf8")},
        {"cp", UnknownCharsetMessage("cp")},
        {"windows-", UnknownCharsetMessage("windows-")},
        {"cp01252", UnknownCharsetMessage("cp01252")},
        {"cp1252x", UnknownCharsetMessage("cp1252x")},
        {"cp+1252", UnknownCharsetMessage("cp+1252")},
        {"cp 1252", UnknownCharsetMessage("cp 1252")},
        {"cp99999999999", UnknownCharsetMessage("cp99999999999")},
    });
}

TEST(CharsetWin32, CodePagesWithoutAsciiAreRefused)
{
    using testsupport::UnusableCharsetMessage;
    testsupport::ExpectRefused({
        {"cp65000", UnusableCharsetMessage("cp65000")},  // UTF-7
        {"cp37", UnusableCharsetMessage("cp37")},        // EBCDIC
    });
}

TEST(CharsetWin32, Utf8ByName)
{
    const TCharset utf8 = TCharset::Named("UTF-8");
    EXPECT_EQ(Hex(utf8.FromUtf8("\u00e9\u6f22")), "C3A9E6BCA2");
    EXPECT_EQ(utf8.ToUtf8("\xC3\xA9"), "\u00e9");
}

TEST(CharsetWin32, SystemSetIsTheAnsiCodePage)
{
    const UINT page = GetACP();
    const TCharset system = TCharset::System();
    if (page == CP_UTF8)
        EXPECT_TRUE(system.IsUtf8());
    else
        EXPECT_EQ(system.Name(), "windows-" + std::to_string(page));
}

}  // namespace
