#pragma once

// The application object: the program's title and icon, its character set,
// the main form, the message loop, and the presentation of failures.

#include "form/Application.h"
#include "form/Form.h"
#include "form/KeyTextDialog.h"
#include "qt/PlatformStart.h"
#include "qt/TFormWindow.h"
#include "settings/Charset.h"

#include <QApplication>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <string_view>

namespace textcipher::qt {

class TApplication final : public TFormApplication {
public:
    // Qt sees only programName, never the rest of the command line, so none
    // of its own options take effect. Without a display the program ends
    // here, with one line on standard error and status 1.
    explicit TApplication(const char* programName);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Reads the character-set setting (see CharsetAtStart); false when it is
    // unusable, and the program should end with UnusableCharsetStatus.
    bool Initialize();

    // With the setting AskKey, asks for the key text in the key-text dialog
    // (see TKeyTextDialog) and keeps it for every click; false when the
    // dialog was cancelled, and the program should end with
    // KeyTextNotGivenStatus before any form is made.
    bool AskKeyText();

    // Creates the main form on its window; closing the window ends Run.
    template <class Form>
    TQtForm<Form>& CreateForm()
    {
        return CreateMainForm<TQtForm<Form>>(mainForm_, *this);
    }

    // Shows the main form and runs the message loop until it is closed, or
    // until QCoreApplication::exit; the loop's exit code.
    int Run();

    // Made from the executable's file name: see ApplicationTitle.
    const QString& Title() const { return title_; }
    const TCharset& Charset() const override { return charset_; }
    // The key text the dialog gave, else the setting KeyText.
    std::string KeyText(const TCharset& charset) const override { return keyText_.KeyText(charset); }

    // The default presentation of a failure: an application-modal error box
    // with one OK button, captioned with the title; its text is the message
    // (bytes in the character set) with a period by platform::MessageWithPeriod.
    // It belongs to the active window, or to the main form when none is
    // active; that window and its focus get back what they had when it closes.
    void ShowException(std::string_view message) override;

private:
    int argc_ = 1;
    char* argv_[2];
    TPlatformStart platformStart_;
    QApplication qt_;
    QString title_;
    TCharset charset_;
    TStartKeyText keyText_;
    std::unique_ptr<QWidget> mainForm_;
};

// The title of the program at filePath, by the shared rule with "/" and
// Qt's case mapping.
QString ApplicationTitle(const QString& filePath);

}  // namespace textcipher::qt
