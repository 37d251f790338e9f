#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::DecodeUtf8;
using platform::TUtf8Fault;

const char* FaultName(TUtf8Fault fault)
{
    switch (fault) {
        case TUtf8Fault::None:
            return "none";
        case TUtf8Fault::Stray:
            return "stray";
        case TUtf8Fault::Truncated:
            return "truncated";
        case TUtf8Fault::Overlong:
            return "overlong";
        case TUtf8Fault::Surrogate:
            return "surrogate";
        case TUtf8Fault::TooLarge:
            return "too large";
    }
    return "?";
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    char32_t point;
    std::size_t length;
    TUtf8Fault fault;
};

// The bytes after a piece are never part of it: "!" follows some rows.
// clang-format off
const DecodeCase DecodeCases[] = {
    {"NUL",                          std::string(1, '\0'),        0x0,      1, TUtf8Fault::None},
    {"ASCII before more",            "A!",                        0x41,     1, TUtf8Fault::None},
    {"U+007F, the last of one byte", "\x7F",                      0x7F,     1, TUtf8Fault::None},
    {"U+0080, the first of two",     "\xC2\x80",                  0x80,     2, TUtf8Fault::None},
    {"e acute before more",          "\xC3\xA9!",                 0xE9,     2, TUtf8Fault::None},
    {"U+07FF, the last of two",      "\xDF\xBF",                  0x7FF,    2, TUtf8Fault::None},
    {"U+0800, the first of three",   "\xE0\xA0\x80",              0x800,    3, TUtf8Fault::None},
    {"euro sign",                    "\xE2\x82\xAC!",             0x20AC,   3, TUtf8Fault::None},
    {"U+D7FF, below the surrogates", "\xED\x9F\xBF",              0xD7FF,   3, TUtf8Fault::None},
    {"U+E000, above the surrogates", "\xEE\x80\x80",              0xE000,   3, TUtf8Fault::None},
    {"U+FFFF, the last of three",    "\xEF\xBF\xBF",              0xFFFF,   3, TUtf8Fault::None},
    {"U+10000, the first of four",   "\xF0\x90\x80\x80",          0x10000,  4, TUtf8Fault::None},
    {"grinning face before more",    "\xF0\x9F\x98\x80!",         0x1F600,  4, TUtf8Fault::None},
    {"U+10FFFF, the last character", "\xF4\x8F\xBF\xBF",          0x10FFFF, 4, TUtf8Fault::None},
    {"a lone trail byte",            "\x80",                      0,        1, TUtf8Fault::Stray},
    {"the last trail byte",          "\xBF\x80",                  0,        1, TUtf8Fault::Stray},
    {"C0 80, overlong NUL",          "\xC0\x80",                  0,        1, TUtf8Fault::Stray},
    {"C1 BF, overlong U+007F",       "\xC1\xBF",                  0,        1, TUtf8Fault::Stray},
    {"F5, past U+13FFFF",            "\xF5\x80\x80\x80",          0,        1, TUtf8Fault::Stray},
    {"F8, a five-byte lead",         "\xF8\x88\x80\x80\x80",      0,        1, TUtf8Fault::Stray},
    {"FE",                           "\xFE",                      0,        1, TUtf8Fault::Stray},
    {"FF",                           "\xFF",                      0,        1, TUtf8Fault::Stray},
    {"two bytes, cut after 1",       "\xC3",                      0,        1, TUtf8Fault::Truncated},
    {"three bytes, cut after 1",     "\xE2",                      0,        1, TUtf8Fault::Truncated},
    {"three bytes, cut after 2",     "\xE2\x82",                  0,        1, TUtf8Fault::Truncated},
    {"four bytes, cut after 1",      "\xF0",                      0,        1, TUtf8Fault::Truncated},
    {"four bytes, cut after 2",      "\xF0\x9F",                  0,        1, TUtf8Fault::Truncated},
    {"four bytes, cut after 3",      "\xF0\x9F\x98",              0,        1, TUtf8Fault::Truncated},
    {"two bytes, ASCII for a trail", "\xC3!",                     0,        1, TUtf8Fault::Truncated},
    {"three bytes, a lead for the last trail", "\xE2\x82\xC3\xA9", 0,       1, TUtf8Fault::Truncated},
    {"four bytes, ASCII for the last trail", "\xF0\x9F\x98!",     0,        1, TUtf8Fault::Truncated},
    {"an overlong form cut short",   "\xE0\x80",                  0,        1, TUtf8Fault::Truncated},
    {"E0 80 80, overlong NUL",       "\xE0\x80\x80",              0,        3, TUtf8Fault::Overlong},
    {"E0 9F BF, overlong U+07FF",    "\xE0\x9F\xBF!",             0,        3, TUtf8Fault::Overlong},
    {"F0 80 80 80, overlong NUL",    "\xF0\x80\x80\x80",          0,        4, TUtf8Fault::Overlong},
    {"F0 8F BF BF, overlong U+FFFF", "\xF0\x8F\xBF\xBF!",         0,        4, TUtf8Fault::Overlong},
    {"U+D800, the first surrogate",  "\xED\xA0\x80",              0,        3, TUtf8Fault::Surrogate},
    {"U+DBFF U+DC00, a pair as UTF-8", "\xED\xAF\xBF\xED\xB0\x80", 0,       3, TUtf8Fault::Surrogate},
    {"U+DFFF, the last surrogate",   "\xED\xBF\xBF!",             0,        3, TUtf8Fault::Surrogate},
    {"U+110000, past the last",      "\xF4\x90\x80\x80",          0,        4, TUtf8Fault::TooLarge},
    {"U+13FFFF, the most F4 makes",  "\xF4\xBF\xBF\xBF",          0,        4, TUtf8Fault::TooLarge},
};
// clang-format on

TEST(Utf8, DecodeTellsEachCharacterAndEachFault)
{
    for (const DecodeCase& c : DecodeCases) {
        const platform::TUtf8Character decoded = DecodeUtf8(c.bytes);
        EXPECT_EQ(decoded.fault, c.fault) << c.name << ": " << FaultName(decoded.fault);
        EXPECT_EQ(decoded.point, c.point) << c.name;
        EXPECT_EQ(decoded.length, c.length) << c.name;
        EXPECT_EQ(decoded.Valid(), c.fault == TUtf8Fault::None) << c.name;
    }
}

// Every character encodes to the bytes that decode back to it, and the
// encodings at each length's ends are those of the table above.
TEST(Utf8, EncodeIsTheInverseOfDecode)
{
    for (const DecodeCase& c : DecodeCases) {
        if (c.fault == TUtf8Fault::None) {
            EXPECT_EQ(platform::EncodeUtf8(c.point).View(), c.bytes.substr(0, c.length)) << c.name;
        }
    }
    for (char32_t point = 0; point <= 0x10FFFF; ++point) {
        if (point == 0xD800)
            point = 0xE000;
        const platform::TUtf8Bytes bytes = platform::EncodeUtf8(point);
        const platform::TUtf8Character decoded = DecodeUtf8(bytes.View());
        ASSERT_TRUE(decoded.Valid() && decoded.point == point && decoded.length == bytes.length)
            << "U+" << std::hex << static_cast<std::uint32_t>(point);
    }
}

static_assert(DecodeUtf8("\xF0\x9F\x98\x80").point == 0x1F600);
static_assert(platform::EncodeUtf8(0x20AC).View() == "\xE2\x82\xAC");

// What cutting and taking back keep together, at both ends of a text.
TEST(Utf8, CharacterExtentsByTrailBytes)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t first;
        std::size_t last;
        std::size_t unfinished;
    };
    // clang-format off
    const Case cases[] = {
        {"empty",                               "",                       0, 0, 0},
        {"ASCII",                               "ab",                     1, 1, 0},
        {"a whole character each end",          "\xC3\xA9" "a" "\xE2\x82\xAC", 2, 3, 0},
        {"four bytes whole",                    "\xF0\x9F\x98\x80",       4, 4, 0},
        {"a two-byte lead alone",               "a\xC3",                  1, 1, 1},
        {"three bytes, two of them",            "\xE2\x82",               2, 2, 2},
        {"four bytes, three of them",           "a\xF0\x9F\x98",          1, 3, 3},
        {"C0 announces two",                    "a\xC0",                  1, 1, 1},
        {"F8 announces more than three",        "a\xF8\x88\x80",          1, 3, 3},
        {"ASCII with stray trails after it",    "a\x80\x80\x80\x80\x80",  4, 6, 0},
        {"trail bytes only",                    "\x80\x80",               2, 2, 0},
        {"a lead and more trails than it needs", "\xC3\xA9\x80",          3, 3, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(platform::FirstUtf8CharacterLength(c.text), c.first) << c.name;
        EXPECT_EQ(platform::LastUtf8CharacterLength(c.text), c.last) << c.name;
        EXPECT_EQ(platform::UnfinishedUtf8Length(c.text), c.unfinished) << c.name;
    }
}

}  // namespace
