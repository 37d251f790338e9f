// What the page's script reaches: the page with its form and its settings
// area. The script reports the page's events here and nothing is thrown
// back: a click's failure ends in the page's dialog.

#include "form/EnteredText.h"
#include "web/TApplication.h"
#include "web/TFormPage.h"
#include "window/TForm1.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <string_view>
#include <utility>

namespace textcipher::web {

namespace {

using emscripten::val;

// The text without the whitespace around it, by the script's own rule, by
// which sw.js also chooses the field of a share that holds the text.
std::string Trimmed(const val& text)
{
    return text.call<std::string>("trim");
}

// The program's name: a page's file name is whatever a site serves it as
// (index.html) or a user saved it as, never the program's, as an
// executable's is.
constexpr const char* PageTitle = "textcipher";

// What a field takes of a paste or a drop, as the windows take it: a
// browser's <input> would join the lines with spaces instead.
std::u16string PastedLine(const std::u16string& text)
{
    return std::u16string(FirstLine(std::u16string_view(text)));
}

// The settings area's key text while one call runs, wiped when it ends.
class TKeyTextForCall final {
public:
    TKeyTextForCall(TApplication& application, const val& keyText) : application_(application)
    {
        application_.SetKeyText(keyText);
    }
    ~TKeyTextForCall() { application_.ForgetKeyText(); }
    TKeyTextForCall(const TKeyTextForCall&) = delete;
    TKeyTextForCall& operator=(const TKeyTextForCall&) = delete;

private:
    TApplication& application_;
};

// The page: the application and its main form on the given panel. Each
// keyText is the settings area's as it stands (see
// TApplication::SetKeyText), for that call only.
class TPage final {
public:
    TPage(val panel, val dialog, val settings)
        : application_(PageTitle, std::move(dialog), std::move(settings)), form_(application_, std::move(panel))
    {
    }

    std::string Title() const { return application_.Title(); }

    void Click(const std::string& button, const val& keyText)
    {
        const TKeyTextForCall scope(application_, keyText);
        form_.Click(button);
    }

    std::string Carried(const std::string& utf8) const { return form_.Carried(utf8); }
    void Place(int width, int height, bool coarsePointer) const { form_.Place(width, height, coarsePointer); }

    // The fields hold at once what the new set carries of their texts, as
    // if they had entered under it, so that what they show is what is
    // encrypted. Whether the set was taken.
    bool SetCharset(const std::string& name, const val& keyText)
    {
        const TKeyTextForCall scope(application_, keyText);
        if (!application_.SetCharset(name))
            return false;
        form_.CarryFields();
        application_.ShowSettings();
        return true;
    }

    void ShowSettings(const val& keyText)
    {
        const TKeyTextForCall scope(application_, keyText);
        application_.ShowSettings();
    }

    // A ciphertext text from outside the page, shared into the site or
    // linked as its address's fragment: trimmed, its first line enters
    // Edit2 as a paste enters a desktop field, and the focus goes to
    // decrypt, which reads it, so that a key press decrypts it and a phone
    // raises no keyboard. Whitespace alone changes nothing.
    void Receive(const val& text)
    {
        const std::string trimmed = Trimmed(text);
        if (trimmed.empty())
            return;
        form_.Field("Edit2").SetUtf8Text(Trimmed(val(std::string(FirstLine(std::string_view(trimmed))))));
        form_.Focus("decrypt");
    }

private:
    TApplication application_;
    TWebForm<TForm1> form_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(textcipher_page)
{
    emscripten::class_<TPage>("Page")
        .constructor<val, val, val>()
        .function("title", &TPage::Title)
        .function("click", &TPage::Click)
        .function("carried", &TPage::Carried)
        .function("place", &TPage::Place)
        .function("setCharset", &TPage::SetCharset)
        .function("showSettings", &TPage::ShowSettings)
        .function("receive", &TPage::Receive)
        .class_function("pastedLine", &PastedLine)
        // What the page carries of the form, put in when the page is made.
        .class_function(
            "markup", +[] { return FormMarkup(TForm1::Description); })
        .class_function(
            "startStyle", +[] { return FormStartStyle(TForm1::Description); });
}

}  // namespace textcipher::web
