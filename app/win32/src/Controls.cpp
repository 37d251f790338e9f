#include "win32/Controls.h"

#include "platform/Utf16.h"

namespace textcipher::win32 {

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
