#include "form/Application.h"

#include "platform/Utf8.h"
#include "settings/KeyText.h"

namespace textcipher {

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
    // The first character is kept whole.
    const std::size_t first = platform::FirstUtf8CharacterLength(name);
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
