// Prints a seeded set of texts, key texts and their ciphertext texts, one
// per line: hex(text) hex(key text) ciphertext text. Built for Linux and
// for Windows, the two outputs must be identical byte for byte; each
// ciphertext text is also decrypted here, and a mismatch ends the program
// with status 1. Usage: exchange_set [SEED]

#include "text/TextRoutines.h"

#include "TestSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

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
    return 0;
}
