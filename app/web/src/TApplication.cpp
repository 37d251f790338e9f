#include "web/TApplication.h"

#include "platform/Exceptions.h"

namespace textcipher::web {

using emscripten::val;

TApplication::TApplication(std::string title, val dialog) : title_(std::move(title)), dialog_(std::move(dialog))
{
}

bool TApplication::SetCharset(const std::string& name)
{
    try {
        charset_ = name.empty() ? TCharset() : TCharset::Named(name);
        return true;
    } catch (const ECharsetError& error) {
        ShowException(error.Message());
        return false;
    }
}

void TApplication::ShowException(std::string_view message)
{
    const val document = val::global("document");
    // Where the focus goes back when the dialog closes.
    dialog_.set("returnFocus", document["activeElement"]);
    dialog_.call<val>("querySelector", std::string(".dialog-caption")).set("textContent", title_);
    dialog_.call<val>("querySelector", std::string(".dialog-text"))
        .set("textContent", charset_.ToUtf8(platform::MessageWithPeriod(message)));
    if (!dialog_["open"].as<bool>())
        dialog_.call<void>("showModal");
    dialog_.call<val>("querySelector", std::string("button")).call<void>("focus");
}

}  // namespace textcipher::web
