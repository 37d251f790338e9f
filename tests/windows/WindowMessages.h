#pragma once

// Reading a window's text as another program (or a test) would: by
// WM_GETTEXT, which reaches the controls of other processes too.

#include "platform/Utf16.h"

#include <windows.h>

#include <string>

namespace testsupport {

inline std::wstring TextByMessage(HWND window)
{
    const auto length = static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(length + 1, L'\0');
    const auto copied =
        static_cast<std::size_t>(SendMessageW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data())));
    text.resize(copied);
    return text;
}

inline std::string Utf8TextByMessage(HWND window)
{
    return platform::WideToUtf8(TextByMessage(window));
}

}  // namespace testsupport
