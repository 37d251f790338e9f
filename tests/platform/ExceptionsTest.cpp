#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A period goes after any last byte above "." in byte order, so "?" gets one
// and "!" does not; the bytes of a multi-byte character are all above it.
TEST(Exceptions, MessageWithPeriod)
{
    struct Case {
        const char* message;
        const char* shown;
    };
    // clang-format off
    const Case cases[] = {
        {"",                  ""},
        {"Stream read error", "Stream read error."},
        {"Done.",             "Done."},
        {"Why?",              "Why?."},
        {"Stop!",             "Stop!"},
        {"cut -",             "cut -"},
        {"a/",                "a/."},
        {"ends in a space ",  "ends in a space "},
        {"caf\xC3\xA9",       "caf\xC3\xA9."},
        {"\xE2\x82\xAC",      "\xE2\x82\xAC."},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(platform::MessageWithPeriod(c.message), c.shown) << '"' << c.message << '"';
}

}  // namespace
