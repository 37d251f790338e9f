// Looks at the windows of another program running under the same Windows
// (or Wine server), as the end-to-end test needs to:
//   win32_probe owner CAPTION       the caption of the window that owns the
//                                   top-level window titled CAPTION
//   win32_probe text CAPTION N      the text of its N-th control (from 1)
//   win32_probe class CAPTION       its window class
//   win32_probe state CAPTION       maximised, minimised or normal
//   win32_probe focus CAPTION       the text of its control with the focus
//   win32_probe close CAPTION       closes it as its system menu would
//   win32_probe resources EXE       the icon MAINICON, version and manifest
//                                   resources of the program EXE
//   win32_probe start SHOW EXE      runs EXE with the show command SHOW and
//                                   ends with its exit status
// Prints the answer in UTF-8; status 1 when there is no such window.

#include "WindowMessages.h"
#include "platform/Utf16.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Answer(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

}  // namespace

// The icon group MAINICON (its images as width x height x bits), whether a
// version resource and a manifest declaring DPI awareness are there.
int Resources(const wchar_t* path)
{
    HMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr)
        return 1;
    std::string answer;
    if (HRSRC group = FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14)); group != nullptr) {
        // GRPICONDIR: reserved, type, count; then 14-byte entries.
        const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(module, group)));
        const unsigned count = bytes[4] | (bytes[5] << 8);
        answer += "MAINICON";
        for (unsigned i = 0; i < count; ++i) {
            const unsigned char* entry = bytes + 6 + 14 * i;
            const unsigned width = entry[0] == 0 ? 256 : entry[0];
            const unsigned height = entry[1] == 0 ? 256 : entry[1];
            answer += " " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                      std::to_string(entry[6] | (entry[7] << 8)) + " colours " + std::to_string(entry[2]);
        }
        answer += "\n";
    }
    if (FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16)) != nullptr)
        answer += "version\n";
    if (HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)); manifest != nullptr) {
        const std::string text(static_cast<const char*>(LockResource(LoadResource(module, manifest))),
                               SizeofResource(module, manifest));
        if (text.find("<dpiAware") != std::string::npos && text.find(">true</dpiAware>") != std::string::npos)
            answer += "manifest dpiAware\n";
        if (text.find("Microsoft.Windows.Common-Controls") != std::string::npos)
            answer += "manifest common controls\n";
    }
    FreeLibrary(module);
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    return 0;
}

int Start(int show, const wchar_t* path)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show);
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + std::wstring(path) + L"\"";
    if (!CreateProcessW(path, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 126;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

int wmain(int argc, wchar_t* argv[])
{
    if (argc < 3)
        return 2;
    const std::wstring what = argv[1];
    if (what == L"resources")
        return Resources(argv[2]);
    if (what == L"start" && argc > 3)
        return Start(static_cast<int>(std::wcstol(argv[2], nullptr, 10)), argv[3]);
    HWND window = FindWindowW(nullptr, argv[2]);
    if (window == nullptr)
        return 1;
    if (what == L"owner") {
        HWND owner = GetWindow(window, GW_OWNER);
        return owner != nullptr ? Answer(testsupport::Utf8TextByMessage(owner)) : 1;
    }
    if (what == L"close")
        return PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
    if (what == L"focus") {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || info.hwndFocus == nullptr ||
            !IsChild(window, info.hwndFocus))
            return 1;
        return Answer(testsupport::Utf8TextByMessage(info.hwndFocus));
    }
    if (what == L"state")
        return Answer(IsZoomed(window) ? "maximised" : IsIconic(window) ? "minimised" : "normal");
    if (what == L"class") {
        wchar_t name[256] = {};
        GetClassNameW(window, name, 256);
        return Answer(platform::WideToUtf8(name));
    }
    if (what == L"text" && argc > 3) {
        HWND child = GetWindow(window, GW_CHILD);
        for (long n = std::wcstol(argv[3], nullptr, 10); child != nullptr && n > 1; --n)
            child = GetWindow(child, GW_HWNDNEXT);
        return child != nullptr ? Answer(testsupport::Utf8TextByMessage(child)) : 1;
    }
    return 2;
}
