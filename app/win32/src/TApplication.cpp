#include "win32/TApplication.h"

#include "form/Application.h"
#include "platform/Utf16.h"
#include "settings/FailureText.h"
#include "settings/KeyText.h"
#include "win32/TKeyTextDialog.h"

#include <vector>

namespace textcipher::win32 {

namespace {

constexpr wchar_t ApplicationClass[] = L"TApplication";

std::wstring ModuleFileName()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// Every visible, enabled top-level window of this thread but one, disabled
// for as long as this lives.
class TDisabledWindows {
public:
    explicit TDisabledWindows(HWND except) : except_(except)
    {
        EnumThreadWindows(GetCurrentThreadId(), &TDisabledWindows::Disable, reinterpret_cast<LPARAM>(this));
    }
    ~TDisabledWindows()
    {
        for (HWND window : disabled_)
            if (IsWindow(window))
                EnableWindow(window, TRUE);
    }
    TDisabledWindows(const TDisabledWindows&) = delete;
    TDisabledWindows& operator=(const TDisabledWindows&) = delete;

private:
    static BOOL CALLBACK Disable(HWND window, LPARAM self)
    {
        auto* windows = reinterpret_cast<TDisabledWindows*>(self);
        if (window != windows->except_ && IsWindowVisible(window) && IsWindowEnabled(window)) {
            EnableWindow(window, FALSE);
            windows->disabled_.push_back(window);
        }
        return TRUE;
    }

    HWND except_;
    std::vector<HWND> disabled_;
};

void WriteToStandardError(std::string_view text)
{
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string LowerCase(std::string_view utf8)
{
    std::wstring wide = platform::Utf8ToWide(utf8);
    if (!wide.empty())
        CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return platform::WideToUtf8(wide);
}

}  // namespace

std::wstring ApplicationTitle(std::wstring_view filePath)
{
    return platform::Utf8ToWide(textcipher::ApplicationTitle(platform::WideToUtf8(filePath), "\\", LowerCase));
}

int FormShowCommand(int startShowCommand)
{
    switch (startShowCommand) {
        case SW_SHOWMAXIMIZED:
            return SW_SHOWMAXIMIZED;
        case SW_SHOWMINNOACTIVE:
            return SW_SHOWMINNOACTIVE;
        default:
            return SW_SHOWNORMAL;
    }
}

TApplication::TApplication() : title_(ApplicationTitle(ModuleFileName()))
{
    icon_ = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
    WNDCLASSEXW windowClass{};
    windowClass.hIcon = icon_;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = ApplicationClass;
    RegisterClassOnce(windowClass);
    // Without size, so it is never seen but as the taskbar entry it carries.
    const TRect place{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0};
    Create(ApplicationClass, title_.c_str(), WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
           place, nullptr, "the application window");
    if (icon_ != nullptr) {
        SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
        SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    }
}

TApplication::~TApplication()
{
    // Emptied before the form goes, so that the activation it hands back to
    // this window finds no form.
    mainForm_.reset();
}

bool TApplication::Initialize()
{
    return CharsetAtStart(charset_, platform::WideToUtf8(title_), *this, WriteToStandardError);
}

void TApplication::ShowTaskbarEntry() const
{
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

bool TApplication::AskKeyText()
{
    if (!AskKey())
        return true;
    ShowTaskbarEntry();
    return win32::AskKeyText(keyText_, Handle());
}

int TApplication::Run(int startShowCommand)
{
    ShowTaskbarEntry();
    HWND form = mainForm_ ? mainForm_->Handle() : nullptr;
    if (form != nullptr) {
        ShowWindow(form, FormShowCommand(startShowCommand));
        UpdateWindow(form);
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        Dispatch(message);
    return static_cast<int>(message.wParam);
}

std::optional<int> TApplication::ProcessMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            return static_cast<int>(message.wParam);
        Dispatch(message);
    }
    return std::nullopt;
}

void TApplication::Dispatch(MSG& message)
{
    // Tab, Shift+Tab and Space on a button, as in a dialog.
    HWND form = mainForm_ ? mainForm_->Handle() : nullptr;
    if (form != nullptr && IsDialogMessageW(form, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void TApplication::ShowException(std::string_view message)
{
    const std::wstring text = platform::Utf8ToWide(FailureText(message, charset_));
    HWND active = GetActiveWindow();
    if (active == nullptr || active == Handle())
        active = mainForm_ ? mainForm_->Handle() : nullptr;
    HWND focus = GetFocus();
    {
        const TDisabledWindows disabled(Handle());
        MessageBoxW(Handle(), text.c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
    }
    if (active != nullptr && IsWindow(active))
        SetActiveWindow(active);
    if (focus != nullptr && IsWindow(focus))
        SetFocus(focus);
}

LRESULT TApplication::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Activated from its taskbar entry, or when a box it owns closes: the
    // main form takes the activation.
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && mainForm_ && mainForm_->Handle() != nullptr &&
        IsWindowEnabled(mainForm_->Handle())) {
        SetActiveWindow(mainForm_->Handle());
        return 0;
    }
    return Default(message, wParam, lParam);
}

}  // namespace textcipher::win32
