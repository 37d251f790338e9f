#pragma once

// Setting the environment the settings are read from, in the form the
// programs read it (the wide environment on Windows, values in UTF-8).

#include <optional>
#include <string>

namespace testsupport {

// Sets name to value, or unsets it for nothing.
void SetEnvironment(const char* name, const std::optional<std::string>& value);

}  // namespace testsupport
