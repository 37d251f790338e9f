#include "settings/FailureText.h"

#include <gtest/gtest.h>

namespace {

using textcipher::TCharset;

// The period goes on the message's bytes, which then come out of the set.
TEST(FailureText, PeriodThenUtf8)
{
    struct Case {
        const char* name;
        const char* charset;
        const char* message;
        const char* shown;
    };
    // clang-format off
    const Case cases[] = {
        {"a period added",        "UTF-8",        "Invalid hex digit",  "Invalid hex digit."},
        {"one already there",     "UTF-8",        "Out of memory.",     "Out of memory."},
        {"empty stays empty",     "UTF-8",        "",                   ""},
        {"from a code page",      "windows-1252", "Caf\xE9 \x80",       "Caf\xC3\xA9 \xE2\x82\xAC."},
        {"ending in a high byte", "cp932",        "\x82\xA0",           "\xE3\x81\x82."},
    };
    // clang-format on
    for (const Case& c : cases) {
        const TCharset charset = std::string_view(c.charset) == "UTF-8" ? TCharset() : TCharset::Named(c.charset);
        EXPECT_EQ(textcipher::FailureText(c.message, charset), c.shown) << c.name;
    }
}

}  // namespace
