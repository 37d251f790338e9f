// Any ciphertext text gives a result of whole blocks or exactly one of the
// documented failures, in the order of the checks: a bad digit, then fewer
// than four bytes, then bytes after the header that are not whole blocks.

#include "FuzzCheck.h"

#include "cipher/AESCipher.h"
#include "platform/Exceptions.h"
#include "text/TextRoutines.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte gives the length of a key text taken from the front.
    std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t keyLength = input.empty() ? 0 : static_cast<unsigned char>(input[0]) % 24;
    const std::string keyText = input.substr(input.empty() ? 0 : 1, keyLength);
    const std::string text = input.size() > 1 + keyLength ? input.substr(1 + keyLength) : std::string();

    bool digits = true;
    for (const char c : text)
        digits = digits && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'));
    const std::size_t bytes = (text.size() + 1) / 2;

    try {
        const std::string result = textcipher::DecryptHexToText(text, keyText);
        FUZZ_CHECK(digits && bytes >= 4 && (bytes - 4) % 16 == 0);
        FUZZ_CHECK(result.size() == bytes - 4);
    } catch (const platform::EConvertError&) {
        FUZZ_CHECK(!digits);
    } catch (const platform::EReadError& error) {
        FUZZ_CHECK(digits && bytes < 4);
        FUZZ_CHECK(error.Message() == "Stream read error");
    } catch (const AESCipher::EAESError& error) {
        FUZZ_CHECK(digits && bytes >= 4 && (bytes - 4) % 16 != 0);
        FUZZ_CHECK(error.Message() == "Invalid buffer size for decryption");
    }
    return 0;
}
