#include "platform/Conversions.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(Conversions, IntToHexFillsToTheMinimum)
{
    struct Case {
        std::uint64_t value;
        int digits;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {{0, 2, "00"},   {0x0C, 2, "0C"},  {0xAB, 2, "AB"},       {0xFF, 2, "FF"},
                          {0x12C, 2, "12C"}, {5, 8, "00000005"}, {0, 0, "0"},      {0xDEADBEEF, 1, "DEADBEEF"},
                          {0xFFFFFFFFFFFFFFFFull, 4, "FFFFFFFFFFFFFFFF"}};
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(platform::IntToHex(c.value, c.digits), c.expected) << c.value << " / " << c.digits;
}

TEST(Conversions, StrToIntAcceptsDecimalAndHex)
{
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    // clang-format off
    const Case cases[] = {{"0", 0},      {"731", 731},  {"0x0", 0},          {"0xff", 255},
                          {"0xAb", 171}, {"0x7", 7},    {"2147483647", 2147483647}, {"0x7FFFFFFF", 2147483647}};
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(platform::StrToInt(c.text), c.expected) << c.text;
}

TEST(Conversions, StrToIntRejectsWithTheWholeText)
{
    // clang-format off
    const std::string rejected[] = {"",      "0x",   "0xit",  "0xG4",       "0x 3",        "0x0x",
                                    "0x$1",  "0x-1", "0x+1",  "-1",         "+1",          " 1",
                                    "1 ",    "$FF",  "xFF",   "0XFF",       "1a",          "2147483648",
                                    "0x80000000", std::string("0x\0" "1", 4), "0x\xC3\xA9"};
    // clang-format on
    for (const auto& text : rejected) {
        try {
            platform::StrToInt(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const platform::EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + text + "' is not a valid integer value");
        }
    }
}

}  // namespace
