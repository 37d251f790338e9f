#pragma once

#include <ostream>
#include <span>
#include <string>

namespace textcipher {

// Exit statuses of textcipher-cli.
enum ExitStatus : int {
    ExitSuccess = 0,      // every input done
    ExitInputFailed = 1,  // an input failed; the others were done
    ExitUsage = 2,        // the command line cannot be run as given
    ExitStopped = 3,      // standard input or output failed, or memory ran out; the run stopped there
};

// textcipher-cli with its arguments (the program name left out), reading
// inputs from the file descriptor input when no input argument is given and
// writing results to output; messages go to err.
int RunCommandLine(std::span<const std::string> arguments, int input, int output, std::ostream& err);

}  // namespace textcipher
