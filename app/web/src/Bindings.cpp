// What the page's script and other scripts reach: the page with its form,
// and the module API. Nothing is thrown across to JavaScript: a failure of
// the API comes back as {error: message}, which the script throws as an
// Error.

#include "cipher/AESCipher.h"
#include "form/Application.h"
#include "platform/Exceptions.h"
#include "platform/Wipe.h"
#include "settings/Charset.h"
#include "text/TextRoutines.h"
#include "web/TApplication.h"
#include "web/TFormPage.h"
#include "window/TForm1.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <tuple>
#include <utility>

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

// The settings area's key text while one click runs, wiped when it ends.
class TKeyTextForClick final {
public:
    TKeyTextForClick(TApplication& application, const val& keyText) : application_(application)
    {
        application_.SetKeyText(keyText);
    }
    ~TKeyTextForClick() { application_.ForgetKeyText(); }
    TKeyTextForClick(const TKeyTextForClick&) = delete;
    TKeyTextForClick& operator=(const TKeyTextForClick&) = delete;

private:
    TApplication& application_;
};

// The page: the application and its main form on the given panel.
class TPage final {
public:
    TPage(const std::string& path, val panel, val dialog)
        : application_(PageTitle(path), std::move(dialog)), form_(application_, std::move(panel))
    {
    }

    std::string Title() const { return application_.Title(); }

    // keyText is the settings area's (see TApplication::SetKeyText), for
    // this click only.
    void Click(const std::string& button, const val& keyText)
    {
        const TKeyTextForClick scope(application_, keyText);
        form_.Click(button);
    }

    std::string Carried(const std::string& utf8) const { return form_.Carried(utf8); }
    void Place(int width, int height) const { form_.Place(width, height); }
    bool SetCharset(const std::string& name) { return application_.SetCharset(name); }

private:
    TApplication application_;
    TWebForm<TForm1> form_;
};

TCharset ApiCharset(const std::string& encoding)
{
    return encoding.empty() ? TCharset() : TCharset::Named(encoding);
}

// The UTF-8 or ASCII of a result as a script's string: read where it lies,
// by the script's fastest decoder for it (api.js).
enum class TResultBytes { Utf8, Ascii };

// A call of the API in the named character set: {text} or {error}, the
// message as the exception carries it, decoded from the set as the dialog
// decodes it.
template <class Call>
val Result(const std::string& encoding, TResultBytes bytes, Call&& call)
{
    val result = val::object();
    std::optional<TCharset> charset;
    try {
        charset = ApiCharset(encoding);
        const std::string text = call(*charset);
        result.set("text",
                   val::module_property("textOf")(
                       emscripten::typed_memory_view(text.size(), reinterpret_cast<const unsigned char*>(text.data())),
                       bytes == TResultBytes::Ascii));
    } catch (...) {
        const std::string message = platform::CurrentExceptionMessage();
        result.set("error", charset ? charset->ToUtf8(message) : message);
    }
    return result;
}

// keyText is the UTF-8 of the key text, a Uint8Array: held in a room of
// ours and wiped, as the converted key text is.
platform::WipedText ApiKeyText(const val& keyText, const TCharset& charset)
{
    platform::WipedText utf8(std::string{});
    CopyBytes(keyText, utf8.text);
    return platform::WipedText(charset.FromUtf8(utf8.text));
}

// Writes UTF-8 of text from its unit `read` on into room[written, end) by
// the browser's own encoder; returns the units read and the bytes written.
std::pair<std::size_t, std::size_t> EncodeInto(const val& text, std::size_t read, std::string& room,
                                               std::size_t written)
{
    const val from = read == 0 ? text : text.call<val>("substring", read);
    const val result =
        val::global("TextEncoder")
            .new_()
            .call<val>("encodeInto", from,
                       val(emscripten::typed_memory_view(room.size() - written,
                                                         reinterpret_cast<unsigned char*>(room.data()) + written)));
    return {read + result["read"].as<std::size_t>(), written + result["written"].as<std::size_t>()};
}

// A script's text in UTF-8, written by the browser's encoder straight into
// the room. The room is first one byte a unit, all that ASCII needs; what a
// wider character leaves unread then gets the three bytes a unit can need.
std::string Bytes(const val& text)
{
    const auto units = text["length"].as<std::size_t>();
    std::string bytes(units, '\0');
    auto [read, written] = EncodeInto(text, 0, bytes, 0);
    if (read < units) {
        bytes.resize(written + 3 * (units - read));
        std::tie(read, written) = EncodeInto(text, read, bytes, written);
    }
    bytes.resize(written);
    return bytes;
}

val Encrypt(const val& text, const val& keyText, const std::string& encoding)
{
    // A ciphertext text is hex digits.
    return Result(encoding, TResultBytes::Ascii, [&](const TCharset& charset) {
        const platform::WipedText key = ApiKeyText(keyText, charset);
        return EncryptTextToHex(charset.FromUtf8(Bytes(text)), key.text);
    });
}

val Decrypt(const val& ciphertextText, const val& keyText, const std::string& encoding)
{
    return Result(encoding, TResultBytes::Utf8, [&](const TCharset& charset) {
        const platform::WipedText key = ApiKeyText(keyText, charset);
        return ShownText(DecryptHexToText(charset.FromUtf8(Bytes(ciphertextText)), key.text), charset);
    });
}

std::string Implementation()
{
    return AESCipher::BlockImplementation();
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
    emscripten::function("implementation", &Implementation);
}

}  // namespace textcipher::web
