// The module API, which the page's script hands to other scripts and Node
// reaches as the module's api (api.js). Nothing is thrown across to
// JavaScript: a failure comes back as {error: message}, which the script
// throws as an Error.

#include "cipher/AESCipher.h"
#include "platform/Exceptions.h"
#include "platform/Wipe.h"
#include "settings/Charset.h"
#include "settings/KeyText.h"
#include "settings/NotCarried.h"
#include "text/Blanks.h"
#include "text/TextRoutines.h"
#include "web/TApplication.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <tuple>
#include <utility>

namespace textcipher::web {

namespace {

using emscripten::val;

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
        result.set("text", TextOf(call(*charset), bytes == TResultBytes::Ascii));
    } catch (...) {
        const std::string message = platform::CurrentExceptionMessage();
        result.set("error", charset ? charset->ToUtf8(message) : message);
    }
    return result;
}

// keyText is null for the default key text, else its UTF-8, a Uint8Array:
// held in a room of ours and wiped, as the converted key text is. Refused as
// the command line refuses it where the set cannot carry it whole, since its
// key would not be the one given.
platform::WipedText ApiKeyText(const val& keyText, const TCharset& charset)
{
    platform::WipedText utf8(std::string(keyText.isNull() ? DefaultKeyText : std::string_view()));
    if (!keyText.isNull())
        CopyBytes(keyText, utf8.text);
    std::optional<std::string> converted = charset.FromUtf8Exactly(utf8.text);
    if (!converted)
        throw platform::Exception(KeyTextNotCarried(utf8.text, charset));
    return platform::WipedText(*std::move(converted));
}

// A text to encrypt in the set, whole, or refused as the command line
// refuses it: a "?" for what the set lacks would be encrypted as if it had
// been given. In UTF-8 it is handed over as it is.
std::string TextIn(std::string utf8, const TCharset& charset)
{
    if (charset.IsUtf8())
        return utf8;
    std::optional<std::string> converted = charset.FromUtf8Exactly(utf8);
    if (!converted)
        throw platform::Exception(TextNotCarried(utf8, charset));
    return *std::move(converted);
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
        return EncryptTextToHex(TextIn(Bytes(text), charset), key.text);
    });
}

val Decrypt(const val& ciphertextText, const val& keyText, const std::string& encoding)
{
    return Result(encoding, TResultBytes::Utf8, [&](const TCharset& charset) {
        const platform::WipedText key = ApiKeyText(keyText, charset);
        return ShownText(DecryptHexToText(charset.FromUtf8(WithoutBlanksAround(Bytes(ciphertextText))), key.text),
                         charset);
    });
}

std::string Implementation()
{
    return AESCipher::BlockImplementation();
}

}  // namespace

EMSCRIPTEN_BINDINGS(textcipher_api)
{
    emscripten::function("encrypt", &Encrypt);
    emscripten::function("decrypt", &Decrypt);
    emscripten::function("implementation", &Implementation);
}

}  // namespace textcipher::web
