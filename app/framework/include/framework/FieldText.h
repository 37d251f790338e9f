#pragma once

// A field's text as the byte string the text routines work on, in the
// application's character set.

#include "settings/Charset.h"

#include <QLineEdit>

#include <string>
#include <string_view>

namespace textcipher {

// The field's whole text in the character set; a character the set lacks
// becomes "?".
std::string ReadFieldText(const QLineEdit& field, const TCharset& charset);

// Leaves the field untouched when bytes equal its text; otherwise shows the
// bytes up to the first zero byte, decoded from the character set (an
// invalid byte shows as U+FFFD), from their start.
void WriteFieldText(QLineEdit& field, std::string_view bytes, const TCharset& charset);

}  // namespace textcipher
