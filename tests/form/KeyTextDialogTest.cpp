#include "form/KeyTextDialog.h"

#include "Environment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using textcipher::JudgeKeyTextAnswers;

TEST(KeyTextDialog, JudgeAnswers)
{
    struct Case {
        const char* name;
        const char* first;
        const char* again;
        bool emptyChosen;
        bool accepted;
        std::string_view line;
    };
    using textcipher::KeyTextBothLine;
    using textcipher::KeyTextEmptyLine;
    using textcipher::KeyTextMismatchLine;
    // clang-format off
    const Case cases[] = {
        {"typed twice",                      "my key",  "my key",  false, true,  {}},
        {"typed twice, beyond ASCII",        "Schl\xC3\xBCssel", "Schl\xC3\xBCssel", false, true, {}},
        {"differ",                           "my key",  "my kez",  false, false, KeyTextMismatchLine},
        {"differ by a trailing space",       "my key",  "my key ", false, false, KeyTextMismatchLine},
        {"second left empty",                "my key",  "",        false, false, KeyTextMismatchLine},
        {"first left empty",                 "",        "my key",  false, false, KeyTextMismatchLine},
        {"a bare Enter",                     "",        "",        false, false, KeyTextEmptyLine},
        {"the empty key text chosen",        "",        "",        true,  true,  {}},
        {"chosen and typed twice",           "my key",  "my key",  true,  false, KeyTextBothLine},
        {"chosen and typed once",            "",        "my key",  true,  false, KeyTextBothLine},
        {"a space is a key text",            " ",       " ",       false, true,  {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const textcipher::TKeyTextVerdict verdict = JudgeKeyTextAnswers(c.first, c.again, c.emptyChosen);
        EXPECT_EQ(verdict.accepted, c.accepted) << c.name;
        EXPECT_EQ(verdict.line, c.line) << c.name;
        EXPECT_EQ(verdict.keyText, c.accepted ? std::string_view(c.first) : std::string_view()) << c.name;
    }
}

class StartKeyText : public ::testing::Test {
protected:
    void TearDown() override { testsupport::SetEnvironment("TEXTCIPHER_KEY_TEXT", std::nullopt); }
};

// The kept key text wins over the environment, the empty one included, and
// is converted to the character set as the setting would be.
TEST_F(StartKeyText, KeptOverTheSetting)
{
    testsupport::SetEnvironment("TEXTCIPHER_KEY_TEXT", "from the environment");
    const textcipher::TCharset utf8;
    const auto windows1252 = textcipher::TCharset::Named("windows-1252");

    textcipher::TStartKeyText none;
    EXPECT_FALSE(none.Kept());
    EXPECT_EQ(none.KeyText(utf8), "from the environment");

    textcipher::TStartKeyText typed;
    std::string answer = "Schl\xC3\xBCssel";
    typed.Keep(answer);
    EXPECT_TRUE(typed.Kept());
    EXPECT_EQ(typed.KeyText(utf8), "Schl\xC3\xBCssel");
    EXPECT_EQ(typed.KeyText(windows1252), "Schl\xFCssel");

    textcipher::TStartKeyText empty;
    std::string nothing;
    empty.Keep(nothing);
    EXPECT_EQ(empty.KeyText(utf8), "");
}

// The answer handed over is wiped in its own room, not only emptied.
TEST(StartKeyTextWipe, AnswerIsWiped)
{
    std::string answer = "a long key text beyond the short-string room";
    const char* room = answer.data();
    const std::size_t length = answer.size();
    textcipher::TStartKeyText kept;
    kept.Keep(answer);
    EXPECT_TRUE(answer.empty());
    ASSERT_EQ(answer.data(), room);
    EXPECT_EQ(std::string(room, length), std::string(length, '\0'));
}

}  // namespace
