// Looks at the windows of another program running under the same Windows
// (or Wine server), as the end-to-end test needs to:
//   win32_probe owner CAPTION       the caption of the window that owns the
//                                   top-level window titled CAPTION
//   win32_probe text CAPTION N      the text of its N-th control (from 1)
//   win32_probe class CAPTION       its window class
// Prints the answer in UTF-8; status 1 when there is no such window.

#include "platform/Utf16.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Text(HWND window)
{
    const auto length = static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(length + 1, L'\0');
    const auto copied =
        static_cast<std::size_t>(SendMessageW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data())));
    text.resize(copied);
    return platform::WideToUtf8(text);
}

int Answer(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc < 3)
        return 2;
    const std::wstring what = argv[1];
    HWND window = FindWindowW(nullptr, argv[2]);
    if (window == nullptr)
        return 1;
    if (what == L"owner") {
        HWND owner = GetWindow(window, GW_OWNER);
        return owner != nullptr ? Answer(Text(owner)) : 1;
    }
    if (what == L"class") {
        wchar_t name[256] = {};
        GetClassNameW(window, name, 256);
        return Answer(platform::WideToUtf8(name));
    }
    if (what == L"text" && argc > 3) {
        HWND child = GetWindow(window, GW_CHILD);
        for (long n = std::wcstol(argv[3], nullptr, 10); child != nullptr && n > 1; --n)
            child = GetWindow(child, GW_HWNDNEXT);
        return child != nullptr ? Answer(Text(child)) : 1;
    }
    return 2;
}
