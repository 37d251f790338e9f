#include "cli/CommandLine.h"

#include "FileDescriptors.h"

#include "platform/Utf16.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Messages to a console go as UTF-16 too. Each piece a message is written
// in holds whole characters.
class TConsoleMessages final : public std::streambuf {
public:
    explicit TConsoleMessages(textcipher::TStandardFile& console) : console_(console) {}

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        for (std::streamsize left = count; left > 0;) {
            const long long n = console_.Write(text + (count - left), static_cast<std::size_t>(left));
            if (n < 0)
                return count - left;
            left -= n;
        }
        return count;
    }
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }

private:
    textcipher::TStandardFile& console_;
};

}  // namespace

// Arguments come wide, as Windows holds them, and go on in UTF-8 like
// everything else the program reads; the three standard files carry bytes
// unchanged, so output matches the Linux program's byte for byte (a console
// takes text: FileDescriptors.h).
//
// "/?" asks for the help, as of any Windows program, wherever an option may
// stand: before a "--".
int wmain(int argc, wchar_t* argv[])
{
    std::vector<std::string> arguments;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::wstring_view argument = argv[i];
        optionsEnded = optionsEnded || argument == L"--";
        arguments.push_back(!optionsEnded && argument == L"/?" ? "--help" : platform::WideToUtf8(argument));
    }
    for (FILE* file : {stdin, stdout, stderr})
        _setmode(_fileno(file), _O_BINARY);
    textcipher::TStandardFile errors(_fileno(stderr));
    TConsoleMessages consoleMessages(errors);
    std::ostream consoleErr(&consoleMessages);
    return textcipher::RunCommandLine(arguments, _fileno(stdin), _fileno(stdout),
                                      errors.IsConsole() ? consoleErr : std::cerr);
}
