// Shows one text's way through the core: its ciphertext text under the
// setting KeyText, and what decrypting that gives back.

#include "text/KeyText.h"
#include "text/TextRoutines.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const std::string text = argc > 1 ? argv[1] : "Edit1";
    const std::string keyText = textcipher::KeyText();
    const std::string hex = textcipher::EncryptTextToHex(text, keyText);
    const std::string decrypted = textcipher::DecryptHexToText(hex, keyText);
    std::cout << "text:       " << text << '\n'
              << "ciphertext: " << hex << '\n'
              << "decrypted:  " << decrypted.substr(0, decrypted.find('\0')) << '\n';
    return decrypted.compare(0, text.size(), text) == 0 ? 0 : 1;
}
