#include "Environment.h"

#include "platform/Utf16.h"

#include <windows.h>

namespace testsupport {

void SetEnvironment(const char* name, const std::optional<std::string>& value)
{
    const std::wstring wideName = platform::Utf8ToWide(name);
    if (value)
        SetEnvironmentVariableW(wideName.c_str(), platform::Utf8ToWide(*value).c_str());
    else
        SetEnvironmentVariableW(wideName.c_str(), nullptr);
}

}  // namespace testsupport
