#pragma once

// The application object on Win32: the title and icon, the hidden
// application window that owns every window of the program and carries its
// taskbar entry, the character set, the main form, the message loop, and the
// presentation of failures.

#include "form/Application.h"
#include "form/Form.h"
#include "form/KeyTextDialog.h"
#include "settings/Charset.h"
#include "win32/TFormWindow.h"
#include "win32/Window.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace textcipher::win32 {

class TApplication final : public TFormApplication, public TWindow<TApplication> {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Reads the character-set setting (see CharsetAtStart; the line goes to
    // standard error where there is one); false when it is unusable, and the
    // program should end with UnusableCharsetStatus.
    bool Initialize();

    // With the setting AskKey, asks for the key text in the key-text dialog
    // (see TKeyTextDialog), owned by the application window, whose taskbar
    // entry it so has, and keeps it for every click; false when the dialog
    // was cancelled, and the program should end with KeyTextNotGivenStatus
    // before any form is made.
    bool AskKeyText();

    // Creates the main form on its window, owned by the application window;
    // closing it ends Run.
    template <class Form>
    TWin32Form<Form>& CreateForm()
    {
        TWin32Form<Form>& form = CreateMainForm<TWin32Form<Form>>(mainForm_, *this, Handle(), icon_);
        form.SetMainForm(true);
        return form;
    }

    // Shows the main form by the show command the program was started with
    // (see FormShowCommand) and runs the message loop, with keyboard
    // navigation between the controls, until the main form is closed or
    // PostQuitMessage is called; the exit code WM_QUIT carries.
    int Run(int startShowCommand);

    // Handles the messages waiting, as Run does; when the loop has been told
    // to end, the exit code it would end with.
    std::optional<int> ProcessMessages();

    // Made from the executable's file name: see ApplicationTitle.
    const std::wstring& Title() const { return title_; }
    HICON Icon() const { return icon_; }
    const TCharset& Charset() const override { return charset_; }
    // The key text the dialog gave, else the setting KeyText.
    std::string KeyText(const TCharset& charset) const override { return keyText_.KeyText(charset); }

    // The default presentation of a failure: the system's message box with
    // one OK button and the error icon, captioned with the title and owned by
    // the application window; its text is the message (bytes in the
    // character set) with a period by platform::MessageWithPeriod. While it
    // is open every other window of the program is disabled; afterwards the
    // window that was active (or the main form, when none was) and the
    // control that had the focus get them back.
    void ShowException(std::string_view message) override;

private:
    friend TWindow<TApplication>;

    void Dispatch(MSG& message);
    void ShowTaskbarEntry() const;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    std::wstring title_;
    HICON icon_ = nullptr;
    TCharset charset_;
    TStartKeyText keyText_;
    std::unique_ptr<TFormWindow> mainForm_;
};

// The title of the program at filePath, by the shared rule with "\\" and the
// system's case mapping.
std::wstring ApplicationTitle(std::wstring_view filePath);

// The show command Form1 is shown with for the one the program was started
// with: maximised for 3, minimised without activation for 7, else normal.
int FormShowCommand(int startShowCommand);

}  // namespace textcipher::win32
