#include "form/KeyTextDialog.h"

#include "platform/Wipe.h"
#include "settings/KeyText.h"

namespace textcipher {

TKeyTextVerdict JudgeKeyTextAnswers(std::string_view first, std::string_view again, bool emptyChosen)
{
    if (emptyChosen && (!first.empty() || !again.empty()))
        return {false, {}, KeyTextBothLine};
    if (first != again)
        return {false, {}, KeyTextMismatchLine};
    if (first.empty() && !emptyChosen)
        return {false, {}, KeyTextEmptyLine};
    return {true, first, {}};
}

TStartKeyText::~TStartKeyText()
{
    platform::SecureWipe(keyText_.data(), keyText_.size());
}

void TStartKeyText::Keep(std::string& utf8)
{
    platform::SecureWipe(keyText_.data(), keyText_.size());
    keyText_.clear();
    keyText_.reserve(utf8.size());
    keyText_.append(utf8);
    platform::SecureWipe(utf8.data(), utf8.size());
    utf8.clear();
    kept_ = true;
}

std::string TStartKeyText::KeyText(const TCharset& charset) const
{
    return kept_ ? charset.FromUtf8(keyText_) : textcipher::KeyText(charset);
}

}  // namespace textcipher
