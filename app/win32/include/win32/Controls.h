#pragma once

// The native controls of a form on Win32: an EDIT field and a push BUTTON,
// each a child window of the form's window, subclassed to hear its messages
// before the system's control does.

#include "form/EnteredText.h"
#include "form/Form.h"
#include "settings/Charset.h"

#include <windows.h>

#include <functional>
#include <string>

namespace textcipher::win32 {

class TControl {
public:
    TControl(HWND handle, std::string name);
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    HWND Handle() const { return handle_; }
    const std::string& ControlName() const { return name_; }

    // Called once the control has taken the focus.
    std::function<void(TControl& control)> OnEnter;

protected:
    // The control's own answer to a message, before the system control's
    // (Default). A failure that leaves it drops the message with a beep.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) const;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR self);

    HWND handle_;
    std::string name_;
};

// A single-line field: sunken border, sideways scrolling, and no length limit
// of its own (the control's default is 30,000 characters). Whatever is typed
// (a character outside the 16-bit range as its two halves), entered by an
// input method, pasted (WM_PASTE, Ctrl+V, Shift+Insert, the context menu) or
// set (WM_SETTEXT, EM_REPLACESEL) enters as CarriedText in charset, through
// the control's own editing, so that its undo keeps working. The control
// takes no drops. Ctrl+A selects the whole text.
class TEdit final : public TControl, public TField {
public:
    TEdit(HWND handle, std::string name, const TCharset& charset);

    std::string Name() const override { return ControlName(); }
    std::string Utf8Text() const override;
    void SetUtf8Text(std::string_view utf8) override;
    void SelectAll() override;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT Typed(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Pasted(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Composed(UINT message, WPARAM wParam, LPARAM lParam);
    std::wstring Carried(std::wstring_view text) const;

    const TCharset& charset_;
    // A character typed as two WM_CHARs, one half each.
    TSurrogateJoining<wchar_t> surrogates_;
};

// A push button; a click, by mouse or keyboard, calls OnClick once.
class TButton final : public TControl, public TObject {
public:
    using TControl::TControl;

    std::string Name() const override { return ControlName(); }
    void Click();

    std::function<void(TObject& sender)> OnClick;
};

// The whole text of a window, such as a control's, in UTF-8.
std::string WindowText(HWND window);

}  // namespace textcipher::win32
