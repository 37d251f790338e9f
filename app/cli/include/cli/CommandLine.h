#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string>

namespace textcipher {

// textcipher-cli with its arguments (the program name left out), reading
// inputs from in when no input argument is given. Returns the exit status:
// 0 when every input succeeded, 1 when any failed, 2 for a usage error.
int RunCommandLine(std::span<const std::string> arguments, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace textcipher
