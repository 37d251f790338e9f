#include "cli/CommandLine.h"

#include "platform/Utf16.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

// Arguments come wide, as Windows holds them, and go on in UTF-8 like
// everything else the program reads; the three standard files carry bytes
// unchanged, so output matches the Linux program's byte for byte.
int wmain(int argc, wchar_t* argv[])
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(platform::WideToUtf8(argv[i]));
    for (FILE* file : {stdin, stdout, stderr})
        _setmode(_fileno(file), _O_BINARY);
    return textcipher::RunCommandLine(arguments, _fileno(stdin), _fileno(stdout), std::cerr);
}
