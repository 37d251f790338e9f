#include "form/KeyTextDialog.h"

#include "platform/Wipe.h"
#include "settings/KeyText.h"

namespace textcipher {

namespace {

// An answer, wiped however OK ends.
struct TAnswer {
    std::string utf8;

    ~TAnswer() { platform::SecureWipe(utf8.data(), utf8.size()); }
};

// The refusal's line, or none for answers that give the key text.
std::string_view Refusal(std::string_view first, std::string_view again, bool emptyChosen)
{
    switch (KeyTextAnswersRefusal(first, again, emptyChosen)) {
        case TKeyTextRefusal::Both:
            return KeyTextBothLine;
        case TKeyTextRefusal::Differ:
            return KeyTextMismatchLine;
        case TKeyTextRefusal::Empty:
            return KeyTextEmptyLine;
        case TKeyTextRefusal::None:
            break;
    }
    return {};
}

}  // namespace

bool TakeKeyTextAnswers(TKeyTextDialogHost& dialog, TStartKeyText& keyText)
{
    TAnswer first{dialog.TakeAnswer(TKeyTextAnswer::First)};
    const TAnswer again{dialog.TakeAnswer(TKeyTextAnswer::Again)};
    const std::string_view refusal = Refusal(first.utf8, again.utf8, dialog.EmptyKeyTextChosen());
    if (!refusal.empty()) {
        dialog.ShowRefusal(refusal);
        return false;
    }
    keyText.Keep(first.utf8);
    return true;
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
