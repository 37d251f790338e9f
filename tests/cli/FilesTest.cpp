// The rule by which a piece for the console leaves a cut character to the
// next piece, on both systems.

#include "Files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using textcipher::CutCharacter;

// Each character cut after every one of its bytes, behind ASCII and behind a
// whole character of each length: what is left over is the bytes of the cut
// character, none when it is whole or not begun.
TEST(Files, CutCharacterAtEveryByte)
{
    // clang-format off
    const std::string characters[] = {
        "\xC3\xA9",          // é
        "\xE2\x82\xAC",      // €
        "\xF0\x9F\x98\x80",  // 😀
    };
    // clang-format on
    for (const std::string& before : {std::string("ab"), std::string(), characters[0], characters[1], characters[2]}) {
        for (const std::string& character : characters) {
            for (std::size_t kept = 0; kept <= character.size(); ++kept) {
                const std::string bytes = before + character.substr(0, kept);
                const std::size_t expected = kept == character.size() ? 0 : kept;
                EXPECT_EQ(CutCharacter(bytes), expected) << character.size() << "-byte character, " << kept
                                                         << " of its bytes, after " << before.size() << " bytes";
            }
        }
    }
}

TEST(Files, CutCharacterLeavesBrokenBytesAlone)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t cut;
    };
    // clang-format off
    const Case cases[] = {
        {"continuation bytes without a lead", "a\x80\x80\x80", 0},
        {"a lone lead byte at the end", "a\xC3", 1},
        {"a lead byte that begins a longer one than follows", "\xF0\x9F", 2},
        {"a lead byte before a finished character", "\xC3" "a", 0},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(CutCharacter(c.bytes), c.cut) << c.name;
}

}  // namespace
