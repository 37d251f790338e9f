#pragma once

#include <optional>
#include <string>

namespace platform {

// The value of the environment variable name, or nothing when it is unset
// (an empty value is a value). On Windows the wide environment is read and
// the value comes in UTF-8; elsewhere it is the bytes as they stand.
std::optional<std::string> EnvironmentVariable(const char* name);

}  // namespace platform
