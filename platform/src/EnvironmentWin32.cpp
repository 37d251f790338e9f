#include "platform/Environment.h"

#include "platform/Utf16.h"

#include <windows.h>

namespace platform {

std::optional<std::string> EnvironmentVariable(const char* name)
{
    const std::wstring wideName = Utf8ToWide(name);
    // The size with its terminating zero; 0 for an unset variable, also
    // when an empty one is set.
    SetLastError(ERROR_SUCCESS);
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0)
        return GetLastError() == ERROR_ENVVAR_NOT_FOUND ? std::nullopt : std::optional<std::string>(std::string());
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    value.resize(length < size ? length : 0);
    return WideToUtf8(value);
}

}  // namespace platform
