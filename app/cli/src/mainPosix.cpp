/*
 * Runs the command line on raw descriptors; its result is the exit status.
 */
#include "cli/CommandLine.h"

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    // Starts past argv[0], the program's name.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return textcipher::RunCommandLine(arguments, STDIN_FILENO, STDOUT_FILENO, std::cerr);
}
