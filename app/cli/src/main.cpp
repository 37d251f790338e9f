#include "cli/CommandLine.h"

#include <unistd.h>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    std::ios::sync_with_stdio(false);
    // Answer each typed line at once; from a pipe, write in large pieces.
    if (isatty(STDIN_FILENO) == 0)
        std::cin.tie(nullptr);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return textcipher::RunCommandLine(arguments, std::cin, std::cout, std::cerr);
}
