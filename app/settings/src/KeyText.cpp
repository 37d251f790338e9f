/*
 * Takes the key text and the ask switch from the environment, and compares two answers given for a
 * key text.
 */
#include "settings/KeyText.h"

#include "platform/Environment.h"

namespace textcipher {

std::string KeyText()
{
    return platform::EnvironmentVariable("TEXTCIPHER_KEY_TEXT").value_or(std::string(DefaultKeyText));
}

std::string KeyText(const TCharset& charset)
{
    return charset.FromUtf8(KeyText());
}

TKeyTextRefusal KeyTextAnswersRefusal(std::string_view first, std::string_view again, bool emptyChosen)
{
    // Tested before the comparison: "a" given twice with emptyChosen is Both, not None.
    if (emptyChosen && (!first.empty() || !again.empty()))
        return TKeyTextRefusal::Both;
    if (first != again)
        return TKeyTextRefusal::Differ;
    // The answers are equal by now, so looking at the first covers both.
    if (first.empty() && !emptyChosen)
        return TKeyTextRefusal::Empty;
    return TKeyTextRefusal::None;
}

bool AskKey()
{
    return platform::EnvironmentVariable("TEXTCIPHER_ASK_KEY") == "1";
}

}  // namespace textcipher
