#include "win32/Window.h"

#include "platform/Utf16.h"

#include <stdexcept>
#include <string>

namespace textcipher::win32 {

void TWindowDestroyer::operator()(HWND window) const
{
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

void RaiseNotCreated(std::string_view what)
{
    throw std::runtime_error("cannot create " + std::string(what));
}

void RegisterWindowClass(WNDCLASSEXW windowClass)
{
    windowClass.cbSize = sizeof windowClass;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    if (GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &existing))
        return;
    if (RegisterClassExW(&windowClass) == 0)
        throw std::runtime_error("cannot register the window class " + platform::WideToUtf8(windowClass.lpszClassName));
}

}  // namespace textcipher::win32
