#pragma once

#include "platform/Exceptions.h"

#include <optional>
#include <string>
#include <string_view>

namespace textcipher {

// A character set named in TEXTCIPHER_ENCODING that this system cannot convert.
class ECharsetError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// The character set in which the texts of the window become the byte
// strings that are encrypted, and decrypted bytes become text again: UTF-8,
// or a code page (such as windows-1252), as texts made on Windows hold them.
// On Linux a set is named as iconv names it; on Windows by windows-NNNN,
// cpNNNN or UTF-8.
class TCharset {
public:
    // UTF-8, where both conversions leave the bytes as they are.
    TCharset() = default;
    // Raises ECharsetError when the system knows no such name, or when the
    // set does not hold the printable ASCII characters as the same single
    // bytes.
    static TCharset Named(std::string name);
    // What the system's programs use for 8-bit text: UTF-8 on Linux, the
    // ANSI code page on Windows.
    static TCharset System();

    const std::string& Name() const { return name_; }
    bool IsUtf8() const { return name_.empty(); }

    // UTF-8 text into this character set: one "?" for each character it
    // lacks and for each broken piece of UTF-8, alike on every system.
    std::string FromUtf8(std::string_view utf8) const;
    // The same, handing the text over in UTF-8, where nothing is converted.
    std::string FromUtf8(std::string&& utf8) const;
    std::string FromUtf8(const char* utf8) const { return FromUtf8(std::string_view(utf8)); }
    // The same where nothing is lost; none where the set lacks a character
    // of the text or the text holds a broken piece of UTF-8. In UTF-8 the
    // bytes as they are, whatever they are.
    std::optional<std::string> FromUtf8Exactly(std::string_view utf8) const;
    // Bytes of this character set into UTF-8; a byte that is not valid in it
    // becomes U+FFFD (on Windows, what the system makes of it: its tables
    // give 0x81 of windows-1252 a character, iconv's none).
    std::string ToUtf8(std::string_view bytes) const;

private:
    explicit TCharset(std::string name) : name_(std::move(name)) {}

    std::string name_;  // empty for UTF-8
};

// Whether text is well-formed UTF-8: no broken sequence, overlong form,
// surrogate or value past U+10FFFF.
bool IsWellFormedUtf8(std::string_view text);

// What a field shows of a byte string: the bytes up to the first zero byte,
// in UTF-8. In UTF-8 the bytes are cut where they lie, with no copy.
std::string ShownText(std::string bytes, const TCharset& charset);

// The setting TEXTCIPHER_ENCODING: TCharset::System() when it is unset or
// empty.
TCharset CharsetSetting();

}  // namespace textcipher
