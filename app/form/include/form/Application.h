#pragma once

// What every host's application object does the same way: its title, and
// reading the character set at start.

#include "form/Form.h"
#include "settings/Charset.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace textcipher {

// The status a window program ends with when its character set is unusable.
inline constexpr int UnusableCharsetStatus = 2;
// The status a desktop window program ends with when its key-text dialog
// (see KeyTextDialog.h) is cancelled: no key text, so no form.
inline constexpr int KeyTextNotGivenStatus = 2;

// The system's case mapping, on UTF-8 text.
using TLowerCase = std::string (*)(std::string_view utf8);

// The title made from the program's file name (UTF-8): the part after the
// last of separators, cut before its first ".", with every character after
// the first turned to lower case by lower; the first is kept as it is.
std::string ApplicationTitle(std::string_view filePath, std::string_view separators, TLowerCase lower);

// The character-set setting, read at start. When it is unusable the program
// says so once as "title: message" through writeError and once through
// presenter, and the result is empty: the program ends with
// UnusableCharsetStatus.
std::optional<TCharset> CharsetAtStart(std::string_view title, TExceptionPresenter& presenter,
                                       const std::function<void(std::string_view line)>& writeError);

}  // namespace textcipher
