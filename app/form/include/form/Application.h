#pragma once

// What every host's application object does the same way: its title,
// reading the character set at start, and keeping the main form.

#include "form/Form.h"
#include "settings/Charset.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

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

// The character-set setting, read at start into charset, the
// application's. When it is unusable the program says so once as
// "title: message" through writeError and once through presenter, charset
// stays as it was, and the result is false: the program ends with
// UnusableCharsetStatus.
bool CharsetAtStart(TCharset& charset, std::string_view title, TExceptionPresenter& presenter,
                    const std::function<void(std::string_view line)>& writeError);

// A form on its host's window (Hosted, a THostedForm made for application
// with hostArguments) as the application's main form, held by mainForm in
// place of the one before.
template <class Hosted, class Window, class Application, class... HostArguments>
Hosted& CreateMainForm(std::unique_ptr<Window>& mainForm, Application& application, HostArguments&&... hostArguments)
{
    auto form = std::make_unique<Hosted>(application, std::forward<HostArguments>(hostArguments)...);
    Hosted& created = *form;
    mainForm = std::move(form);
    return created;
}

}  // namespace textcipher
