/*
 * Turns integers into hexadecimal text and text into non-negative integers. Parsing takes one
 * digit at a time through DigitValue, and each refusal quotes the whole input, prefix included.
 */
#include "platform/Conversions.h"

#include "platform/Exceptions.h"

#include <limits>

namespace platform {

namespace {

constexpr int DigitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    // One test serves both bases: 'A' is 10, refused in base 10 and kept in base 16.
    return value < base ? value : -1;
}

std::string InvalidIntegerMessage(std::string_view text)
{
    std::string message = "'";
    message.append(text);
    message.append("' is not a valid integer value");
    return message;
}

}  // namespace

std::string IntToHex(std::uint64_t value, int minDigits)
{
    constexpr char digits[] = "0123456789ABCDEF";
    char buffer[16];
    int length = 0;
    // Digits come out lowest first, and the body runs once even for 0. For 0x1F with minDigits 4
    // the buffer holds F, 1; two zeros go in front and the reversal gives 001F.
    do {
        buffer[length++] = digits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    std::string result(static_cast<std::size_t>(minDigits > length ? minDigits - length : 0), '0');
    while (length > 0)
        result.push_back(buffer[--length]);
    return result;
}

std::int32_t StrToInt(std::string_view text)
{
    int base = 10;
    std::string_view digits = text;
    if (digits.starts_with("0x")) {
        base = 16;
        digits.remove_prefix(2);
    }
    if (digits.empty())
        throw EConvertError(InvalidIntegerMessage(text));
    std::int64_t value = 0;
    for (const char c : digits) {
        const int digit = DigitValue(c, base);
        if (digit < 0)
            throw EConvertError(InvalidIntegerMessage(text));
        value = value * base + digit;
        // Checking after each digit keeps value below 2^31, so the next multiplication cannot
        // overflow 64 bits however long the text is.
        if (value > std::numeric_limits<std::int32_t>::max())
            throw EConvertError(InvalidIntegerMessage(text));
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace platform
