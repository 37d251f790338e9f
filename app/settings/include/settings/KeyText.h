#pragma once

#include "settings/Charset.h"

#include <string>
#include <string_view>

namespace textcipher {

// What the key text is where nothing sets it.
inline constexpr std::string_view DefaultKeyText = "731";

// The setting KeyText: the environment variable TEXTCIPHER_KEY_TEXT when it
// is set (even to the empty text), else "731"; UTF-8 on Windows. A secret:
// never log or show it.
std::string KeyText();

// KeyText in a character set, converted as a field's text would be, so the
// same key text gives the same key as on a system running in that code page.
std::string KeyText(const TCharset& charset);

// Why the answers to the key-text questions (the key text, and again) give
// no key text, on the command line and in the window's dialog alike: they
// differ; both are empty, which is the empty key text only where it was
// chosen as such, since a bare Enter is never meant as one; or a key text
// was typed and the empty one chosen, where it is unclear which was meant.
enum class TKeyTextRefusal { None, Differ, Empty, Both };
TKeyTextRefusal KeyTextAnswersRefusal(std::string_view first, std::string_view again, bool emptyChosen);

// The setting AskKey: whether a desktop window asks for its key text in a
// dialog before its form appears. TEXTCIPHER_ASK_KEY set to "1" asks;
// anything else, or nothing, does not.
bool AskKey();

}  // namespace textcipher
