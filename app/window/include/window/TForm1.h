#pragma once

#include "form/EventBinding.h"
#include "form/Form.h"

#include <span>

namespace textcipher {

// The main window, built by a toolkit's host from Description: fields Edit1
// (text), Edit2 (ciphertext text) and Edit3 (decrypted text), buttons
// encrypt and decrypt bound by name to encryptClick and decryptClick.
class TForm1 final {
public:
    static const TFormDescription Description;
    static std::span<const TEventHandler<TForm1>> Handlers();

    TForm1(TFormHost& host, TFormApplication& application);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Edit1 encrypted under the application's key text into Edit2.
    void encryptClick(TObject& sender);
    // Edit2 decrypted under the application's key text into Edit3.
    void decryptClick(TObject& sender);

private:
    TFormApplication& application_;
    TField& Edit1;
    TField& Edit2;
    TField& Edit3;
};

}  // namespace textcipher
