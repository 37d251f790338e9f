#pragma once

#include "framework/TApplication.h"

#include <QWidget>

#include <memory>

namespace Ui {
class TForm1;
}

namespace textcipher {

// The main window, built from its form description: fields Edit1 (text),
// Edit2 (ciphertext text) and Edit3 (decrypted text), buttons encrypt and
// decrypt bound by name to encryptClick and decryptClick.
class TForm1 final : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(TApplication& application);
    ~TForm1() override;

    // Edit1 encrypted under KeyText into Edit2.
    void encryptClick(QObject* sender);
    // Edit2 decrypted under KeyText into Edit3.
    void decryptClick(QObject* sender);

private:
    std::unique_ptr<Ui::TForm1> ui_;
    TApplication& application_;
};

}  // namespace textcipher
