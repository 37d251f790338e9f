#include "cli/CommandLine.h"

#include "platform/Exceptions.h"
#include "settings/Charset.h"
#include "settings/KeyText.h"
#include "text/TextRoutines.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

namespace textcipher {

namespace {

constexpr std::string_view ProgramName = "textcipher-cli";

constexpr std::string_view HelpText =
    "Usage: textcipher-cli [--key-file FILE] encrypt [TEXT...]\n"
    "       textcipher-cli [--key-file FILE] [--raw] decrypt [CIPHERTEXT...]\n"
    "\n"
    "Writes one ciphertext text, or one decrypted text, per input: each argument,\n"
    "or with none each line of standard input (without its line break).\n"
    "\n"
    "  --key-file FILE  the key text is FILE's first line ('-': standard input,\n"
    "                   when the inputs are arguments); else TEXTCIPHER_KEY_TEXT\n"
    "                   when set, else \"731\"\n"
    "  --raw            decrypt: write every decrypted byte, the zero fill\n"
    "                   included, and no line break\n"
    "  --               what follows is inputs, even if it begins with '-'\n"
    "  --help, --version\n"
    "\n"
    "TEXTCIPHER_ENCODING names the code page texts are encrypted in (default UTF-8).\n"
    "Exit status: 0 all inputs done, 1 an input failed, 2 usage error.\n";

struct Options {
    std::optional<std::string> command;
    std::optional<std::string> keyFile;
    bool raw = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> inputs;
};

struct UsageError {
    std::string message;
};

Options Parse(std::span<const std::string> arguments)
{
    Options options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            if (argument == "--help") {
                options.help = true;
            } else if (argument == "--version") {
                options.version = true;
            } else if (argument == "--raw") {
                options.raw = true;
            } else if (argument == "--key-file") {
                if (++i == arguments.size())
                    throw UsageError{"--key-file needs a file"};
                options.keyFile = arguments[i];
            } else if (argument.starts_with("--key-file=")) {
                options.keyFile = argument.substr(std::string_view("--key-file=").size());
            } else {
                throw UsageError{"unknown option '" + argument + "'"};
            }
        } else if (!options.command) {
            if (argument != "encrypt" && argument != "decrypt")
                throw UsageError{"unknown command '" + argument + "'"};
            options.command = argument;
        } else {
            options.inputs.push_back(argument);
        }
    }
    return options;
}

// The first line of a key file, without its line break.
std::string FirstLine(std::istream& in)
{
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::string ReadKeyText(const Options& options, std::istream& in)
{
    if (!options.keyFile)
        return KeyText();
    if (*options.keyFile == "-") {
        if (options.inputs.empty())
            throw UsageError{"--key-file - reads standard input, so the inputs must be arguments"};
        return FirstLine(in);
    }
    const auto unreadable = [&](int error) {
        return UsageError{"cannot read key file '" + *options.keyFile + "': " + std::strerror(error)};
    };
    std::ifstream file(*options.keyFile, std::ios::binary);
    if (!file)
        throw unreadable(errno);
    // A folder opens but reads as empty; it must not pass as the empty key.
    std::error_code ignored;
    if (std::filesystem::is_directory(*options.keyFile, ignored))
        throw unreadable(EISDIR);
    std::string line = FirstLine(file);
    if (file.bad())
        throw unreadable(EIO);
    return line;
}

// Runs one input; a failure is reported with its number and the run goes on.
class Runner {
public:
    Runner(const Options& options, TCharset charset, std::string keyText, std::ostream& out, std::ostream& err)
        : encrypt_(*options.command == "encrypt"),
          raw_(options.raw),
          charset_(std::move(charset)),
          keyText_(std::move(keyText)),
          out_(out),
          err_(err)
    {
    }

    void Run(std::string_view input)
    {
        ++number_;
        try {
            if (encrypt_) {
                out_ << EncryptTextToHex(charset_.FromUtf8(input), keyText_) << '\n';
                return;
            }
            const std::string bytes = DecryptHexToText(charset_.FromUtf8(input), keyText_);
            if (raw_)
                out_ << bytes;
            else
                out_ << ShownText(bytes, charset_) << '\n';
        } catch (...) {
            failed_ = true;
            err_ << ProgramName << ": " << number_ << ": "
                 << charset_.ToUtf8(platform::MessageWithPeriod(platform::CurrentExceptionMessage())) << '\n';
        }
    }

    bool Failed() const { return failed_; }

private:
    bool encrypt_;
    bool raw_;
    TCharset charset_;
    std::string keyText_;
    std::ostream& out_;
    std::ostream& err_;
    long long number_ = 0;
    bool failed_ = false;
};

}  // namespace

int RunCommandLine(std::span<const std::string> arguments, std::istream& in, std::ostream& out, std::ostream& err)
{
    std::optional<Runner> runner;
    Options options;
    try {
        options = Parse(arguments);
        if (options.help) {
            out << HelpText;
            return 0;
        }
        if (options.version) {
            out << ProgramName << ' ' << TEXTCIPHER_VERSION << '\n';
            return 0;
        }
        if (!options.command)
            throw UsageError{"no command: give encrypt or decrypt (see --help)"};
        if (options.raw && *options.command != "decrypt")
            throw UsageError{"--raw applies to decrypt only"};
        TCharset charset = CharsetSetting();
        std::string keyText = charset.FromUtf8(ReadKeyText(options, in));
        runner.emplace(options, std::move(charset), std::move(keyText), out, err);
    } catch (const UsageError& error) {
        err << ProgramName << ": " << error.message << '\n';
        return 2;
    } catch (const ECharsetError& error) {
        err << ProgramName << ": " << error.Message() << '\n';
        return 2;
    }

    if (!options.inputs.empty()) {
        for (const std::string& input : options.inputs)
            runner->Run(input);
    } else {
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            runner->Run(line);
        }
    }
    out.flush();
    return runner->Failed() ? 1 : 0;
}

}  // namespace textcipher
