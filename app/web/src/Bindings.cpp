// What the page's script and other scripts reach: the page with its form,
// and the module API. Nothing is thrown across to JavaScript: a failure of
// the API comes back as {error: message}, which the script throws as an
// Error.

#include "form/Application.h"
#include "platform/Exceptions.h"
#include "settings/Charset.h"
#include "text/TextRoutines.h"
#include "web/TApplication.h"
#include "web/TFormPage.h"
#include "window/TForm1.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdlib>

namespace textcipher::web {

namespace {

using emscripten::val;

std::string LowerCase(std::string_view utf8)
{
    return val(std::string(utf8)).call<std::string>("toLowerCase");
}

// The title by the shared rule from the page's file name; a page served as
// a folder's index has none, and is textcipher.
std::string PageTitle(const std::string& path)
{
    const std::string title = ApplicationTitle(path, "/", LowerCase);
    return title.empty() ? "textcipher" : title;
}

// The page: the application and its main form on the given panel.
class TPage final {
public:
    TPage(const std::string& path, val panel, val dialog)
        : application_(PageTitle(path), std::move(dialog)), form_(application_, std::move(panel))
    {
    }

    std::string Title() const { return application_.Title(); }

    // The settings area's key text is what TEXTCIPHER_KEY_TEXT is on the
    // desktop: keyText is null for none (the default), else the text, the
    // empty one included. It is set only while the click runs.
    void Click(const std::string& button, val keyText)
    {
        if (keyText.isNull() || keyText.isUndefined()) {
            unsetenv("TEXTCIPHER_KEY_TEXT");
        } else {
            setenv("TEXTCIPHER_KEY_TEXT", keyText.as<std::string>().c_str(), 1);
        }
        form_.Click(button);
        unsetenv("TEXTCIPHER_KEY_TEXT");
    }

    std::string Carried(const std::string& utf8) const { return form_.Carried(utf8); }
    void Place(int width, int height) const { form_.Place(width, height); }
    bool SetCharset(const std::string& name) { return application_.SetCharset(name); }

private:
    TApplication application_;
    TWebForm<TForm1> form_;
};

// A call of the API: {text} or {error}, the message as the exception
// carries it.
template <class Call>
val Result(Call&& call)
{
    val result = val::object();
    try {
        result.set("text", call());
    } catch (...) {
        result.set("error", platform::CurrentExceptionMessage());
    }
    return result;
}

TCharset ApiCharset(const std::string& encoding)
{
    return encoding.empty() ? TCharset() : TCharset::Named(encoding);
}

val Encrypt(const std::string& text, const std::string& keyText, const std::string& encoding)
{
    return Result([&] {
        const TCharset charset = ApiCharset(encoding);
        return EncryptTextToHex(charset.FromUtf8(text), charset.FromUtf8(keyText));
    });
}

val Decrypt(const std::string& ciphertextText, const std::string& keyText, const std::string& encoding)
{
    return Result([&] {
        const TCharset charset = ApiCharset(encoding);
        return ShownText(DecryptHexToText(charset.FromUtf8(ciphertextText), charset.FromUtf8(keyText)), charset);
    });
}

}  // namespace

EMSCRIPTEN_BINDINGS(textcipher)
{
    emscripten::class_<TPage>("Page")
        .constructor<const std::string&, val, val>()
        .function("title", &TPage::Title)
        .function("click", &TPage::Click)
        .function("carried", &TPage::Carried)
        .function("place", &TPage::Place)
        .function("setCharset", &TPage::SetCharset);
    emscripten::function("encrypt", &Encrypt);
    emscripten::function("decrypt", &Decrypt);
}

}  // namespace textcipher::web
