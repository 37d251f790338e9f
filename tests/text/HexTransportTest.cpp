// The word and fast forms of the hex transport against the plain form: the
// same digits, the same bytes, and the same place of the first bad pair,
// whatever the length and wherever in a word or vector the bad character
// stands.

#include "HexTransport.h"
#include "TestSupport.h"

#include "platform/Exceptions.h"
#include "text/TextRoutines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace textcipher;

using Encoder = void (*)(std::string_view, char*);
using Expander = void (*)(char*, std::size_t);
using Decoder = std::size_t (*)(std::string_view, char*);

// The forms held against the plain one.
struct Form {
    const char* name;
    Encoder encode;
    Expander expand;
    Decoder decode;
};
const Form Forms[] = {
    {"word", hex::EncodeWord, hex::ExpandWord, hex::DecodePairsWord},
    {"fast", hex::EncodeFast, hex::ExpandFast, hex::DecodePairsFast},
};

std::string Encoded(Encoder encode, std::string_view bytes)
{
    std::string out(2 * bytes.size(), '\0');
    encode(bytes, out.data());
    return out;
}

std::string Expanded(Expander expand, std::string text)
{
    const std::size_t n = text.size();
    text.resize(2 * n);
    expand(text.data(), n);
    return text;
}

// How many pairs decode, and their bytes.
std::pair<std::size_t, std::string> Decoded(Decoder decode, std::string_view digits)
{
    std::string out(digits.size() / 2, '\0');
    const std::size_t pairs = decode(digits, out.data());
    out.resize(pairs);
    return {pairs, out};
}

// The message HexToBytes raises, or "" when it succeeds.
std::string Failure(const std::string& digits)
{
    try {
        HexToBytes(digits);
        return "";
    } catch (const platform::EConvertError& error) {
        return error.Message();
    }
}

TEST(HexTransport, EncodingAgreesOnEveryLengthAndByte)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    auto generator = testsupport::SeededGenerator();
    for (std::size_t length = 0; length <= 300; ++length) {
        const std::string bytes =
            length <= 256 ? all.substr(256 - length) : testsupport::RandomBytes(generator, length);
        const std::string plain = Encoded(hex::EncodePlain, bytes);
        ASSERT_EQ(Expanded(hex::ExpandPlain, bytes), plain) << "length " << length;
        for (const Form& form : Forms) {
            ASSERT_EQ(Encoded(form.encode, bytes), plain) << form.name << ", length " << length;
            ASSERT_EQ(Expanded(form.expand, bytes), plain) << form.name << ", length " << length;
        }
        ASSERT_EQ(BytesToHex(bytes), plain);
    }
    EXPECT_EQ(Encoded(hex::EncodePlain, all).substr(2 * 0x9A, 16), "9A9B9C9D9E9FA0A1");
}

TEST(HexTransport, DecodingAgreesOnRandomDigitsOfBothCases)
{
    auto generator = testsupport::SeededGenerator();
    const std::string digits = "0123456789ABCDEFabcdef";
    for (int trial = 0; trial < 2000; ++trial) {
        std::string text(2 * (generator() % 80), '\0');
        for (char& c : text)
            c = digits[generator() % digits.size()];
        const auto plain = Decoded(hex::DecodePairsPlain, text);
        ASSERT_EQ(plain.first, text.size() / 2);
        for (const Form& form : Forms)
            ASSERT_EQ(Decoded(form.decode, text), plain) << form.name << " " << text;
        ASSERT_EQ(BytesToHex(HexToBytes(text)), Encoded(hex::EncodePlain, plain.second));
    }
}

// Every character that is not a digit, at every position of a 72-digit
// text (nine words of the word form, two vectors of the SIMD form and a
// tail), and the same with an odd length: the forms stop at the same pair,
// and HexToBytes names the same piece as the general conversion would.
TEST(HexTransport, BadCharactersAtEveryPosition)
{
    const std::string valid = "0123456789abcdefABCDEF0123456789abcdefABCDEF0123456789abcdefABCDEF012345";
    for (int c = 0; c < 256; ++c) {
        const auto bad = static_cast<char>(c);
        if (std::string_view("0123456789ABCDEFabcdef").find(bad) != std::string_view::npos)
            continue;
        for (std::size_t at = 0; at < valid.size(); ++at) {
            std::string text = valid;
            text[at] = bad;
            const auto plain = Decoded(hex::DecodePairsPlain, text);
            ASSERT_EQ(plain.first, at / 2) << c << " at " << at;
            for (const Form& form : Forms)
                ASSERT_EQ(Decoded(form.decode, text), plain) << form.name << ", " << c << " at " << at;
            const std::string piece = text.substr(at / 2 * 2, 2);
            ASSERT_EQ(Failure(text), "'0x" + piece + "' is not a valid integer value") << c << " at " << at;
            ASSERT_EQ(Failure(text + "7"), "'0x" + piece + "' is not a valid integer value") << c << " at " << at;
        }
        ASSERT_EQ(Failure(valid + bad), std::string("'0x") + bad + "' is not a valid integer value") << c;
    }
}

}  // namespace
