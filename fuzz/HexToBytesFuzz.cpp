// HexToBytes succeeds exactly when every character is a hexadecimal digit;
// then it gives one byte per pair (and per lone last digit), and otherwise
// EConvertError names the first piece that holds a bad character.

#include "FuzzCheck.h"
#include "HexTransport.h"

#include "platform/Exceptions.h"
#include "text/TextRoutines.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace {

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int DigitValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// The fast forms of the hex transport give what the plain forms give.
void CheckForms(const std::string& text)
{
    const std::string_view pairs(text.data(), text.size() / 2 * 2);
    std::string plain(pairs.size() / 2, '\0');
    std::string fast(pairs.size() / 2, '\0');
    const std::size_t plainCount = textcipher::hex::DecodePairsPlain(pairs, plain.data());
    FUZZ_CHECK(textcipher::hex::DecodePairsFast(pairs, fast.data()) == plainCount);
    FUZZ_CHECK(plain.compare(0, plainCount, fast, 0, plainCount) == 0);
    FUZZ_CHECK(textcipher::hex::DecodePairsWord(pairs, fast.data()) == plainCount);
    FUZZ_CHECK(plain.compare(0, plainCount, fast, 0, plainCount) == 0);

    std::string digits(2 * text.size(), '\0');
    std::string fastDigits(2 * text.size(), '\0');
    textcipher::hex::EncodePlain(text, digits.data());
    textcipher::hex::EncodeFast(text, fastDigits.data());
    FUZZ_CHECK(fastDigits == digits);
    textcipher::hex::EncodeWord(text, fastDigits.data());
    FUZZ_CHECK(fastDigits == digits);
    std::string expanded = text;
    expanded.resize(2 * text.size());
    textcipher::hex::ExpandFast(expanded.data(), text.size());
    FUZZ_CHECK(expanded == digits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckForms(text);
    std::size_t firstBad = text.size();
    for (std::size_t i = 0; i < text.size() && firstBad == text.size(); ++i)
        if (!IsHexDigit(text[i]))
            firstBad = i;

    try {
        const std::string bytes = textcipher::HexToBytes(text);
        FUZZ_CHECK(firstBad == text.size());
        FUZZ_CHECK(bytes.size() == (text.size() + 1) / 2);
        std::string upper = text;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::size_t pairs = text.size() / 2;
        FUZZ_CHECK(textcipher::BytesToHex(bytes.substr(0, pairs)) == upper.substr(0, 2 * pairs));
        if (text.size() % 2 != 0)
            FUZZ_CHECK(static_cast<unsigned char>(bytes.back()) == DigitValue(text.back()));
    } catch (const platform::EConvertError& error) {
        FUZZ_CHECK(firstBad < text.size());
        const std::string piece = text.substr(firstBad / 2 * 2, 2);
        FUZZ_CHECK(error.Message() == "'0x" + piece + "' is not a valid integer value");
    }
    return 0;
}
