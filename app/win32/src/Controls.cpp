#include "win32/Controls.h"

#include "platform/Utf16.h"

#include <commctrl.h>

namespace textcipher::win32 {

namespace {

constexpr UINT_PTR SubclassId = 1;

}  // namespace

std::string WindowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return platform::WideToUtf8(text);
}

TControl::TControl(HWND handle, std::string name) : handle_(handle), name_(std::move(name))
{
    SetWindowSubclass(handle_, &TControl::Procedure, SubclassId, reinterpret_cast<DWORD_PTR>(this));
}

TControl::~TControl()
{
    RemoveWindowSubclass(handle_, &TControl::Procedure, SubclassId);
}

LRESULT TControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return Default(message, wParam, lParam);
}

LRESULT TControl::Default(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return DefSubclassProc(handle_, message, wParam, lParam);
}

LRESULT CALLBACK TControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self)
{
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, &TControl::Procedure, SubclassId);
        return DefSubclassProc(window, message, wParam, lParam);
    }
    auto* control = reinterpret_cast<TControl*>(self);
    try {
        const LRESULT result = control->HandleMessage(message, wParam, lParam);
        if (message == WM_SETFOCUS && control->OnEnter)
            control->OnEnter(*control);
        return result;
    } catch (...) {
        // Nothing of what failed has entered the control.
        MessageBeep(MB_ICONERROR);
        return 0;
    }
}

TEdit::TEdit(HWND handle, std::string name) : TControl(handle, std::move(name))
{
    // 0 lifts the limit to the most the control can hold.
    SendMessageW(handle, EM_SETLIMITTEXT, 0, 0);
}

std::string TEdit::Utf8Text() const
{
    return WindowText(Handle());
}

void TEdit::SetUtf8Text(std::string_view utf8)
{
    SetWindowTextW(Handle(), platform::Utf8ToWide(utf8).c_str());
    // Show the start of a long text, not its end.
    SendMessageW(Handle(), EM_SETSEL, 0, 0);
    SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
}

void TEdit::SelectAll()
{
    SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

void TButton::Click()
{
    if (OnClick)
        OnClick(*this);
}

}  // namespace textcipher::win32
