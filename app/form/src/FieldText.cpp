#include "form/Form.h"

namespace textcipher {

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
