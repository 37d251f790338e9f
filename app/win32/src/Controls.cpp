#include "win32/Controls.h"

#include "platform/Utf16.h"

#include <commctrl.h>
#include <imm.h>

#include <algorithm>
#include <optional>

namespace textcipher::win32 {

namespace {

constexpr UINT_PTR SubclassId = 1;

// The clipboard, open for as long as this lives; IsOpen() false when another
// program has it.
class TOpenClipboard {
public:
    explicit TOpenClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    ~TOpenClipboard()
    {
        if (open_)
            CloseClipboard();
    }
    TOpenClipboard(const TOpenClipboard&) = delete;
    TOpenClipboard& operator=(const TOpenClipboard&) = delete;

    bool IsOpen() const { return open_; }

private:
    bool open_;
};

// The clipboard's text, or nothing when it holds none or is not to be had.
std::optional<std::wstring> ClipboardText(HWND owner)
{
    const TOpenClipboard clipboard(owner);
    if (!clipboard.IsOpen())
        return std::nullopt;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const auto* text = data != nullptr ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
    if (text == nullptr)
        return std::nullopt;
    // Up to its terminating zero, within the memory the clipboard holds.
    const std::size_t units = GlobalSize(data) / sizeof(wchar_t);
    std::wstring result(text, std::find(text, text + units, L'\0'));
    GlobalUnlock(data);
    return result;
}

// The result of an input method's composition, or nothing.
std::optional<std::wstring> CompositionResult(HWND window)
{
    HIMC context = ImmGetContext(window);
    if (context == nullptr)
        return std::nullopt;
    std::optional<std::wstring> result;
    if (const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0); bytes > 0) {
        result.emplace(static_cast<std::size_t>(bytes) / sizeof(wchar_t), L'\0');
        ImmGetCompositionStringW(context, GCS_RESULTSTR, result->data(), static_cast<DWORD>(bytes));
    }
    ImmReleaseContext(window, context);
    return result;
}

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

TEdit::TEdit(HWND handle, std::string name, const TCharset& charset)
    : TControl(handle, std::move(name)), charset_(charset)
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

std::wstring TEdit::Carried(std::wstring_view text) const
{
    return platform::Utf8ToWide(CarriedText(platform::WideToUtf8(text), charset_));
}

LRESULT TEdit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Ctrl+A (its character, whatever the layout) selects the whole text,
    // which the classic control does not do itself.
    constexpr WPARAM ControlA = 0x01;
    if (message == WM_CHAR && wParam == ControlA) {
        SelectAll();
        return 0;
    }
    if (charset_.IsUtf8())
        return Default(message, wParam, lParam);
    switch (message) {
        case WM_CHAR:
        case WM_IME_CHAR:
            return Typed(message, wParam, lParam);
        case WM_PASTE:
            return Pasted(message, wParam, lParam);
        case WM_KEYDOWN:
            // Shift+Insert pastes without a WM_PASTE.
            if (wParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0)
                return Pasted(message, wParam, lParam);
            break;
        case WM_IME_COMPOSITION:
            if ((lParam & GCS_RESULTSTR) != 0)
                return Composed(message, wParam, lParam);
            break;
        case WM_SETTEXT:
        case EM_REPLACESEL:
            if (const auto* text = reinterpret_cast<const wchar_t*>(lParam); text != nullptr) {
                const std::wstring carried = Carried(text);
                return Default(message, wParam, reinterpret_cast<LPARAM>(carried.c_str()));
            }
            break;
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

LRESULT TEdit::Typed(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto unit = static_cast<wchar_t>(wParam);
    const std::wstring typed = surrogates_.Typed(std::wstring_view(&unit, 1));
    // Each unit as a character the control types, so that typing stays one
    // edit to undo.
    const std::wstring carried = Carried(typed);
    for (const wchar_t entered : carried)
        Default(message, entered, lParam);
    return 0;
}

LRESULT TEdit::Pasted(UINT message, WPARAM wParam, LPARAM lParam)
{
    const std::optional<std::wstring> text = ClipboardText(Handle());
    if (!text)
        return Default(message, wParam, lParam);
    // A single-line field takes the first line, as the control does itself.
    const std::wstring_view first = FirstLine(std::wstring_view(*text));
    const std::wstring carried = Carried(first);
    if (carried == first)
        return Default(message, wParam, lParam);
    Default(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(carried.c_str()));
    return 0;
}

LRESULT TEdit::Composed(UINT message, WPARAM wParam, LPARAM lParam)
{
    const std::optional<std::wstring> result = CompositionResult(Handle());
    if (!result)
        return Default(message, wParam, lParam);
    const std::wstring carried = Carried(*result);
    if (carried == *result)
        return Default(message, wParam, lParam);
    // The control ends the composition without its result; the carried
    // result enters in its place.
    constexpr LPARAM Results = GCS_RESULTSTR | GCS_RESULTCLAUSE | GCS_RESULTREADSTR | GCS_RESULTREADCLAUSE;
    Default(message, wParam, lParam & ~Results);
    Default(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(carried.c_str()));
    return 0;
}

void TButton::Click()
{
    if (OnClick)
        OnClick(*this);
}

}  // namespace textcipher::win32
