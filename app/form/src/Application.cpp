#include "form/Application.h"

#include "settings/KeyText.h"

namespace textcipher {

namespace {

// The length of the UTF-8 character that text starts with, so that the
// first character is kept whole; a stray byte counts as one.
std::size_t FirstCharacterLength(std::string_view text)
{
    std::size_t length = 1;
    while (length < text.size() && length < 4 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

}  // namespace

std::string TFormApplication::KeyText(const TCharset& charset) const
{
    return textcipher::KeyText(charset);
}

std::string ApplicationTitle(std::string_view filePath, std::string_view separators, TLowerCase lower)
{
    std::string_view name = filePath;
    if (const std::size_t last = name.find_last_of(separators); last != std::string_view::npos)
        name.remove_prefix(last + 1);
    name = name.substr(0, name.find('.'));
    if (name.empty())
        return {};
    const std::size_t first = FirstCharacterLength(name);
    return std::string(name.substr(0, first)) + lower(name.substr(first));
}

bool CharsetAtStart(TCharset& charset, std::string_view title, TExceptionPresenter& presenter,
                    const std::function<void(std::string_view line)>& writeError)
{
    try {
        charset = CharsetSetting();
        return true;
    } catch (const ECharsetError& error) {
        writeError(std::string(title) + ": " + error.Message() + "\n");
        presenter.ShowException(error.Message());
        return false;
    }
}

}  // namespace textcipher
