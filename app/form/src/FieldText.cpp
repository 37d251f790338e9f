#include "form/Form.h"

namespace textcipher {

std::string CarriedText(std::string_view utf8, const TCharset& charset)
{
    if (charset.IsUtf8())
        return std::string(utf8);
    return charset.ToUtf8(charset.FromUtf8(utf8));
}

std::string ReadFieldText(const TField& field, const TCharset& charset)
{
    return charset.FromUtf8(field.Utf8Text());
}

void WriteFieldText(TField& field, std::string_view bytes, const TCharset& charset)
{
    if (ReadFieldText(field, charset) == bytes)
        return;
    field.SetUtf8Text(ShownText(std::string(bytes), charset));
}

}  // namespace textcipher
