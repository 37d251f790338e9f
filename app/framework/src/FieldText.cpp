#include "framework/FieldText.h"

namespace textcipher {

std::string ReadFieldText(const QLineEdit& field, const TCharset& charset)
{
    const QByteArray utf8 = field.text().toUtf8();
    return charset.FromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

void WriteFieldText(QLineEdit& field, std::string_view bytes, const TCharset& charset)
{
    if (ReadFieldText(field, charset) == bytes)
        return;
    const std::string utf8 = ShownText(std::string(bytes), charset);
    field.setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    // Show the start of a long text, not its end.
    field.setCursorPosition(0);
}

}  // namespace textcipher
