// For any text and key text, decrypting the ciphertext text gives the text
// followed by its zero fill, and the ciphertext text has 8 + 32 * ceil(n / 16)
// digits, the first eight spelling n least significant byte first.

#include "FuzzCheck.h"

#include "text/TextRoutines.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t keyLength = input.empty() ? 0 : static_cast<unsigned char>(input[0]) % 24;
    const std::string keyText = input.substr(input.empty() ? 0 : 1, keyLength);
    const std::string text = input.size() > 1 + keyLength ? input.substr(1 + keyLength) : std::string();
    const std::size_t n = text.size();

    const std::string hex = textcipher::EncryptTextToHex(text, keyText);
    FUZZ_CHECK(hex.size() == 8 + 32 * ((n + 15) / 16));
    const auto length = static_cast<std::uint32_t>(n);
    const std::string header{static_cast<char>(length), static_cast<char>(length >> 8), static_cast<char>(length >> 16),
                             static_cast<char>(length >> 24)};
    FUZZ_CHECK(hex.substr(0, 8) == textcipher::BytesToHex(header));

    std::string expected = text;
    expected.resize((n + 15) / 16 * 16, '\0');
    FUZZ_CHECK(textcipher::DecryptHexToText(hex, keyText) == expected);
    return 0;
}
