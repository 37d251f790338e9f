/*
 * Walks the message one decoded character at a time and copies it to the result, putting hex or
 * letter escapes in place of control characters and broken UTF-8.
 */
#include "EscapedControls.h"

#include "platform/Utf8.h"

namespace textcipher {

namespace {

constexpr std::string_view Digits = "0123456789ABCDEF";

// Writes the lowest hex digits of value, highest first: 0x1B with 2 digits starts at shift 4 and
// gives "1B", 0x9B with 4 gives "009B".
void AppendEscaped(std::string& out, std::string_view prefix, unsigned value, int digits)
{
    out.append(prefix);
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out.push_back(Digits[(value >> shift) & 0xF]);
}

}  // namespace

std::string EscapedControls(std::string_view message)
{
    std::string out;
    out.reserve(message.size());
    while (!message.empty()) {
        const platform::TUtf8Character character = platform::DecodeUtf8(message);
        const std::string_view bytes = message.substr(0, character.length);
        // The loop relies on length being at least 1 to end; bytes stays valid because it views
        // the caller's storage.
        message.remove_prefix(character.length);
        if (!character.Valid()) {
            for (const char byte : bytes)
                AppendEscaped(out, "\\x", static_cast<unsigned char>(byte), 2);
        } else if (character.point == U'\t') {
            out.append("\\t");
        } else if (character.point == U'\n') {
            out.append("\\n");
        } else if (character.point == U'\r') {
            out.append("\\r");
        } else if (character.point < 0x20 || character.point == 0x7F) {
            AppendEscaped(out, "\\x", static_cast<unsigned>(character.point), 2);
        } else if (character.point >= 0x80 && character.point < 0xA0) {
            AppendEscaped(out, "\\u", static_cast<unsigned>(character.point), 4);
        } else {
            out.append(bytes);
        }
    }
    return out;
}

}  // namespace textcipher
