// Prints a seeded set of texts, key texts and their ciphertext texts, one
// per line: hex(text) hex(key text) ciphertext text; then malformed
// ciphertext texts, each a valid one spoilt, with what decrypting gives:
// decrypt hex(ciphertext text) hex(key text) !hex(message) for a failure,
// =hex(bytes) for the few that still decrypt. Built for Linux and for
// Windows, the two outputs must be identical byte for byte; each ciphertext
// text is also decrypted here, and a mismatch ends the program with status
// 1. Usage: exchange_set [SEED]

#include "platform/Exceptions.h"
#include "text/TextRoutines.h"

#include "TestSupport.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace {

// A valid ciphertext text with one fault of the kinds a hand or a channel
// makes: a character that is no digit, a cut, digits added, or a length
// field rewritten.
std::string Spoilt(std::mt19937_64& generator, std::string hex)
{
    constexpr std::string_view digits = "0123456789ABCDEF";
    switch (generator() % 4) {
        case 0: {
            char stray = 0;
            do
                stray = static_cast<char>(1 + generator() % 255);
            while (std::isxdigit(static_cast<unsigned char>(stray)) != 0);
            hex[generator() % hex.size()] = stray;
            return hex;
        }
        case 1:
            return hex.substr(0, generator() % hex.size());
        case 2:
            for (std::uint64_t n = 1 + generator() % 40; n > 0; --n)
                hex += digits[generator() % digits.size()];
            return hex;
        default:
            for (std::size_t i = 0; i < 8; ++i)
                hex[i] = digits[generator() % digits.size()];
            return hex;
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 0) : 20261216;
    std::mt19937_64 generator(seed);
    // Mostly short texts, some of many blocks; key texts shorter and longer
    // than the 16 bytes of a key.
    for (int i = 0; i < 3000; ++i) {
        const std::size_t length = i % 100 == 99 ? generator() % 5000 : generator() % 70;
        const std::string text = testsupport::RandomBytes(generator, length);
        const std::string keyText = testsupport::RandomBytes(generator, generator() % 24);
        const std::string hex = textcipher::EncryptTextToHex(text, keyText);
        if (textcipher::DecryptHexToText(hex, keyText) != testsupport::ZeroFilled(text)) {
            std::cerr << "exchange_set: entry " << i << " does not decrypt to its text\n";
            return 1;
        }
        std::cout << testsupport::Hex(text) << ' ' << testsupport::Hex(keyText) << ' ' << hex << '\n';
    }
    for (int i = 0; i < 300; ++i) {
        const std::string keyText = testsupport::RandomBytes(generator, generator() % 24);
        const std::string hex = Spoilt(
            generator, textcipher::EncryptTextToHex(testsupport::RandomBytes(generator, generator() % 70), keyText));
        char mark = '=';
        std::string outcome;
        try {
            outcome = testsupport::Hex(textcipher::DecryptHexToText(hex, keyText));
        } catch (...) {
            mark = '!';
            outcome = testsupport::Hex(platform::CurrentExceptionMessage());
        }
        std::cout << "decrypt " << testsupport::Hex(hex) << ' ' << testsupport::Hex(keyText) << ' ' << mark << outcome
                  << '\n';
    }
    return 0;
}
