/*
 * Converts between UTF-8 and UTF-16 by calling the Windows function twice, first to measure and
 * then to fill a string of that size.
 */
#include "platform/Utf16.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace platform {

namespace {

// The Windows calls take int lengths, so a larger size must not be narrowed silently.
int Length(std::size_t n)
{
    if (n > INT_MAX)
        throw std::length_error("text too long for a Windows conversion");
    return static_cast<int>(n);
}

}  // namespace

std::wstring Utf8ToWide(std::string_view utf8)
{
    // The conversion call rejects a zero length as an error.
    if (utf8.empty())
        return {};
    const int n = Length(utf8.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, wide.data(), size);
    return wide;
}

std::string WideToUtf8(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int n = Length(wide.size());
    // With an explicit length, no terminator is counted and embedded zeros are converted too.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

}  // namespace platform
