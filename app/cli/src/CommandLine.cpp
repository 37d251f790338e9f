#include "cli/CommandLine.h"

#include "EscapedControls.h"
#include "FileDescriptors.h"
#include "Files.h"
#include "InputError.h"
#include "Terminal.h"
#include "UsageError.h"

#include "cipher/AESCipher.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"
#include "platform/Wipe.h"
#include "settings/Charset.h"
#include "settings/FailureText.h"
#include "settings/KeyText.h"
#include "settings/NotCarried.h"
#include "text/Blanks.h"
#include "text/DigitStream.h"
#include "text/TextRoutines.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace textcipher {

namespace {

constexpr std::string_view ProgramName = "textcipher-cli";

constexpr std::string_view HelpUsage =
    "Usage: textcipher-cli [OPTION...] encrypt [TEXT...]\n"
    "       textcipher-cli [OPTION...] [--raw] decrypt [CIPHERTEXT...]\n"
    "\n"
    "Writes one ciphertext text, or one decrypted text, per input: each argument,\n"
    "or with none each line of standard input (without its line break). encrypt\n"
    "refuses a text that holds a zero byte, which would not come back. decrypt\n"
    "passes over the blanks a copy brings around a ciphertext text (spaces, tabs,\n"
    "line breaks, no-break and other Unicode spaces, U+FEFF), and refuses a\n"
    "decrypted text that holds a line break (give -z) or a zero byte (give --raw),\n"
    "and one that does not agree with its length header: cut short, damaged, or\n"
    "under another key text. A wrong key text on a text that fills its last block\n"
    "decrypts to other bytes without complaint: there is no integrity check.\n"
    "A UTF-8 byte-order mark at the start of standard input is passed over;\n"
    "UTF-16 and UTF-32 input is refused. Results go out as soon as reading on\n"
    "would wait, so a co-process gets each answer before its next line.\n"
    "\n";

constexpr std::string_view HelpSettings =
    "\n"
    "TEXTCIPHER_ENCODING names the code page texts are encrypted in (default: UTF-8\n"
    "on Linux, the ANSI code page on Windows); inputs and outputs are UTF-8, and\n"
    "UTF-16 at a console on Windows. A text with a character the code page lacks\n"
    "fails; such a key text is a usage error.\n"
    "Exit status: 0 all inputs done, 1 an input failed, 2 usage error,\n"
    "3 read or write error on standard input or output, or out of memory.\n";

// A UTF-8 byte-order mark, which editors on Windows put at the start of a file.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

enum class TCommand { Encrypt, Decrypt };

struct Options {
    std::optional<TCommand> command;
    std::optional<std::string> keyFile;
    bool askKey = false;
    bool emptyKeyText = false;
    bool raw = false;
    bool null = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> inputs;
};

// An option as the parser takes it and --help shows it: a new option is a
// field of Options, a row here, and its rules in Validate.
struct TOption {
    std::string_view name;       // "--raw"
    std::string_view shortName;  // "-z", or none
    // What "needs" says is missing (as in "--key-file needs a file"); none
    // for an option that takes no value.
    std::string_view valueNeeded;
    // The left column of --help (none: shown with another row) and the
    // description beside it, its lines broken where they are to break.
    std::string_view shown;
    std::string_view description;
    // Sets the option in options; none for "--", which ends the options.
    void (*set)(Options& options, std::string_view value);
};

constexpr TOption OptionTable[] = {
    {"--key-file", "", "a file", "--key-file FILE",
     "the key text is FILE's first line ('-': standard input,\n"
     "when the inputs are arguments); else TEXTCIPHER_KEY_TEXT\n"
     "when set, else \"731\"; only its first 16 bytes are used",
     [](Options& o, std::string_view file) { o.keyFile = std::string(file); }},
    {"--ask-key", "", "", "--ask-key",
     "ask for the key text at the terminal, without echo (twice\n"
     "to encrypt, where both answers must agree); an answer with\n"
     "a control character (an arrow key) or a bare Enter is\n"
     "refused and asked again; Ctrl+D on an empty line (Ctrl+Z\n"
     "at a Windows console) ends it with no key text",
     [](Options& o, std::string_view) { o.askKey = true; }},
    {"--empty-key-text", "", "", "--empty-key-text", "the key text is the empty one, which a bare Enter never is",
     [](Options& o, std::string_view) { o.emptyKeyText = true; }},
    {"--raw", "", "", "--raw",
     "decrypt: write every decrypted byte, the zero fill\n"
     "included, and no line break; nothing is checked",
     [](Options& o, std::string_view) { o.raw = true; }},
    {"--null", "-z", "", "-z, --null",
     "inputs on standard input and outputs end with a NUL\n"
     "byte instead of a line break",
     [](Options& o, std::string_view) { o.null = true; }},
    {"--", "", "", "--", "what follows is inputs, even if it begins with '-'", nullptr},
    {"--help", "-h", "", "-h, --help (/? on Windows), --version", "",
     [](Options& o, std::string_view) { o.help = true; }},
    {"--version", "", "", "", "", [](Options& o, std::string_view) { o.version = true; }},
};

std::string HelpText()
{
    // The descriptions start in one column, past the widest option shown
    // with one.
    constexpr std::size_t Indent = 2;
    constexpr std::size_t Column = 19;
    std::string help(HelpUsage);
    for (const TOption& option : OptionTable) {
        if (option.shown.empty())
            continue;
        std::string row = std::string(Indent, ' ').append(option.shown);
        if (!option.description.empty())
            row.append(Column - row.size(), ' ');
        for (const char c : option.description) {
            row.push_back(c);
            if (c == '\n')
                row.append(Column, ' ');
        }
        help.append(row).push_back('\n');
    }
    return help.append(HelpSettings);
}

// The row that name (without any "=VALUE") names; none where it names no
// option.
const TOption* FindOption(std::string_view name)
{
    const auto found = std::find_if(std::begin(OptionTable), std::end(OptionTable), [&](const TOption& option) {
        return name == option.name || (!option.shortName.empty() && name == option.shortName);
    });
    return found == std::end(OptionTable) ? nullptr : &*found;
}

Options Parse(std::span<const std::string> arguments)
{
    Options options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            // A long option that takes a value may give it after "=", as in
            // --key-file=FILE.
            const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
            const bool given = equals != std::string::npos;
            const TOption* option = FindOption(std::string_view(argument).substr(0, equals));
            if (!option || (given && option->valueNeeded.empty()))
                throw EUsageError("unknown option '" + argument + "'");
            if (!option->set) {
                optionsEnded = true;
                continue;
            }
            std::string_view value;
            if (given) {
                value = std::string_view(argument).substr(equals + 1);
            } else if (!option->valueNeeded.empty()) {
                if (++i == arguments.size())
                    throw EUsageError(std::string(option->name) + " needs " + std::string(option->valueNeeded));
                value = arguments[i];
            }
            option->set(options, value);
        } else if (!options.command) {
            if (argument == "encrypt")
                options.command = TCommand::Encrypt;
            else if (argument == "decrypt")
                options.command = TCommand::Decrypt;
            else
                throw EUsageError("unknown command '" + argument + "'");
        } else {
            options.inputs.push_back(argument);
        }
    }
    return options;
}

// Every rule on how the options go together, for a run that is not --help
// or --version.
void Validate(const Options& options)
{
    if (!options.command)
        throw EUsageError("no command: give encrypt or decrypt (see --help)");
    if (options.raw && *options.command != TCommand::Decrypt)
        throw EUsageError("--raw applies to decrypt only");
    const auto given = [](std::string_view name, bool set) { return set ? std::string(name) : std::string(); };
    std::string sources;
    for (const std::string& source :
         {given("--ask-key", options.askKey), given("--key-file", options.keyFile.has_value()),
          given("--empty-key-text", options.emptyKeyText)}) {
        if (source.empty())
            continue;
        if (!sources.empty())
            throw EUsageError(sources + " and " + source + " both name the key text: give one");
        sources = source;
    }
    if (options.keyFile == "-" && options.inputs.empty())
        throw EUsageError("--key-file - reads standard input, so the inputs must be arguments");
}

// A key file's first line, without its line break, as the key text: a
// byte-order mark and a "\r" before the line break are not part of it. A
// key file of no bytes at all (no line) is almost surely a mistake, where an
// empty first line is not.
std::string KeyLineText(std::optional<std::string> line, const std::string& name)
{
    if (!line)
        throw EUsageError("key file '" + name + "' is empty");
    if (line->starts_with(ByteOrderMark))
        line->erase(0, ByteOrderMark.size());
    if (line->ends_with('\r'))
        line->pop_back();
    return *std::move(line);
}

// The key text as UTF-8 (or as bytes), from the source the validated options
// name.
std::string ReadKeyText(const Options& options, int input)
{
    if (options.askKey)
        return AskKeyText(*options.command == TCommand::Encrypt);
    if (options.emptyKeyText)
        return {};
    if (!options.keyFile)
        return KeyText();
    if (*options.keyFile != "-")
        return KeyLineText(ReadFirstLine(*options.keyFile), *options.keyFile);
    TRecordReader reader(input, '\n');
    std::span<char> line;
    return KeyLineText(reader.Next(line) ? std::optional(std::string(line.begin(), line.end())) : std::nullopt, "-");
}

// The form a byte-order mark at the start of the input names ("UTF-8",
// "UTF-16", "UTF-32"), or "" for none. More bytes are read only while those
// read could still begin a mark, so that a typed line is not held back.
std::string_view ByteOrderMarkAt(TRecordReader& reader)
{
    using namespace std::string_view_literals;
    constexpr std::pair<std::string_view, std::string_view> Marks[] = {
        {"\xFF\xFE\0\0"sv, "UTF-32"}, {"\0\0\xFE\xFF"sv, "UTF-32"}, {ByteOrderMark, "UTF-8"},
        {"\xFF\xFE"sv, "UTF-16"},     {"\xFE\xFF"sv, "UTF-16"},
    };
    for (std::size_t n = 1;; ++n) {
        const std::string_view start = reader.Peek(n);
        bool longerPossible = false;
        std::string_view found;
        for (const auto& [bytes, form] : Marks) {
            if (start.size() < bytes.size() && bytes.starts_with(start))
                longerPossible = true;
            else if (found.empty() && start.starts_with(bytes))
                found = form;
        }
        // At the end of the input nothing longer can come.
        if (!longerPossible || start.size() < n)
            return found;
    }
}

// One line of standard error. A message may quote input, which must not
// reach the terminal as control characters.
void WriteMessage(std::ostream& err, std::string_view message)
{
    err << ProgramName << ": " << EscapedControls(message) << '\n';
}

// The ciphertext text in input, where it lies, as every front end takes it.
std::span<char> CiphertextTextIn(std::span<char> input)
{
    const std::string_view text = WithoutBlanksAround(std::string_view(input.data(), input.size()));
    return input.subspan(static_cast<std::size_t>(text.data() - input.data()), text.size());
}

// The key text in the character set the texts are encrypted in. Refused
// where anything would be lost: its key would not be the one the user typed.
std::string KeyTextIn(const TCharset& charset, std::string keyText)
{
    std::optional<std::string> converted = charset.FromUtf8Exactly(keyText);
    const std::string refusal = converted ? std::string() : KeyTextNotCarried(keyText, charset);
    platform::SecureWipe(keyText.data(), keyText.size());
    if (!converted)
        throw EUsageError(refusal);
    return *std::move(converted);
}

// Runs inputs one by one and writes their results as they are made. A
// failing input is reported with its number and the run goes on; a failing
// write raises EWriteError, which ends the run. The key is expanded once for
// the run.
class TRunner {
public:
    TRunner(const Options& options, TCharset charset, std::string_view keyText, TOutputFile& out, std::ostream& err,
            bool flushEach)
        : command_(*options.command),
          inputName_(!options.inputs.empty() ? "argument"
                     : options.null          ? "record"
                                             : "line"),
          raw_(options.raw),
          separator_(options.null ? '\0' : '\n'),
          flushEach_(flushEach),
          charset_(std::move(charset)),
          out_(out),
          err_(err)
    {
        const platform::Wiped<AESCipher::TKey128> key(MakeCipherKey(keyText));
        if (command_ == TCommand::Encrypt)
            AESCipher::ExpandEncryptionKey(key.value, schedule_.value);
        else
            AESCipher::ExpandDecryptionKey(key.value, schedule_.value);
    }

    // input is the caller's buffer: in UTF-8 it is encrypted from where it
    // lies, and decrypted there.
    void Run(std::span<char> input)
    {
        ++number_;
        try {
            if (command_ == TCommand::Decrypt) {
                const std::span<char> ciphertextText = CiphertextTextIn(input);
                // The text routines' "Stream read error." would not say which.
                if (ciphertextText.empty())
                    throw EInputError("the " + std::string(inputName_) +
                                      (input.empty() ? " is empty" : " holds only blanks"));
                input = ciphertextText;
            }
            Convert(input);
        } catch (const platform::EWriteError&) {
            // Standard output failed: not this input's failure, the run's end.
            throw;
        } catch (const EInputError& error) {
            failed_ = true;
            WriteMessage(err_, std::to_string(number_) + ": " + error.Message());
            return;
        } catch (...) {
            failed_ = true;
            WriteMessage(err_,
                         std::to_string(number_) + ": " + FailureText(platform::CurrentExceptionMessage(), charset_));
            return;
        }
        if (!raw_)
            out_.Write(separator_);
        if (flushEach_)
            out_.Flush();
    }

    bool Failed() const { return failed_; }

private:
    // Writes the result of one input. Every failure of an input arises
    // before the first byte of its result is written: a text is converted
    // whole, the digits are all decoded first, the stream routines check the
    // rest before they write, and a decrypted text is whole before it goes
    // out.
    void Convert(std::span<char> input)
    {
        // Inputs come in UTF-8: into a code page they are converted first,
        // ciphertext texts too, and messages converted back. A text is taken
        // only whole: a "?" for what the set lacks would be encrypted as if
        // the user had typed it.
        // A zero byte would end the text for the window and fail its
        // decryption here, and marks input in UTF-16 or UTF-32.
        if (command_ == TCommand::Encrypt && std::memchr(input.data(), '\0', input.size()) != nullptr)
            throw EInputError(
                "the text holds a zero byte, which would not come back as a line (if the input is UTF-16, "
                "save it as UTF-8)");
        std::string converted;
        if (!charset_.IsUtf8()) {
            const std::string_view utf8(input.data(), input.size());
            if (command_ == TCommand::Encrypt) {
                std::optional<std::string> carried = charset_.FromUtf8Exactly(utf8);
                if (!carried)
                    throw EInputError(TextNotCarried(utf8, charset_));
                converted = *std::move(carried);
            } else {
                converted = charset_.FromUtf8(utf8);
            }
            input = converted;
        }
        if (command_ == TCommand::Encrypt)
            return WriteCiphertextText(input);
        // Decrypted where the bytes lie, each block written four bytes (the
        // header) before where it was read, so the header is read first.
        const std::size_t bytes = HexToBytesInPlace(input);
        std::uint32_t header = 0;
        for (std::size_t i = std::min<std::size_t>(bytes, 4); i-- > 0;)
            header = header << 8 | static_cast<unsigned char>(input[i]);
        platform::TSpanStream ciphertext(input.first(bytes));
        platform::TSpanStream decrypted(input);
        DecryptCiphertextStream(ciphertext, schedule_.value, decrypted);
        std::string_view text(input.data(), static_cast<std::size_t>(decrypted.Position()));
        if (raw_)
            return out_.Write(text);
        // What encryption wrote has its length in the header and zeros after
        // the text; a text cut at a block, damage in its last block, and most
        // other key texts decrypt to something else.
        const std::optional<std::uint64_t> length = TextLength(header, text.size());
        // A length is never more than the decrypted bytes, which are in memory.
        if (!length || text.find_first_not_of('\0', static_cast<std::size_t>(*length)) != std::string_view::npos)
            throw EInputError(
                "the ciphertext text does not agree with its length header: cut short, damaged, or another key text");
        // A zero byte cannot be shown in a line, and would end a record of -z.
        // Where zeros run from it to the end of the last block, a header
        // that counts the fill is the likelier fault.
        const std::size_t zero = text.find('\0');
        if (zero < *length && text.find_first_not_of('\0', zero) == std::string_view::npos)
            throw EInputError(
                "the length header counts zero fill as text: the header is likely damaged (--raw shows "
                "every byte)");
        text = text.substr(0, static_cast<std::size_t>(*length));
        if (zero < *length)
            throw EInputError("the decrypted text holds a zero byte; use --raw");
        std::string shown;
        if (!charset_.IsUtf8())
            text = shown = charset_.ToUtf8(text);
        // A line break would make one result two lines, and every later
        // result one off.
        if (separator_ == '\n' && text.find('\n') != std::string_view::npos)
            throw EInputError("the decrypted text holds a line break; use -z");
        out_.Write(text);
    }

    void WriteCiphertextText(std::span<char> text)
    {
        platform::TSpanStream source(text);
        TDigitStream digits([this](std::string_view hex) { out_.Write(hex); });
        EncryptTextStream(source, schedule_.value, digits);
        digits.Finish();
    }

    TCommand command_;
    std::string_view inputName_;  // what one input is called in a message
    bool raw_;
    char separator_;
    bool flushEach_;
    TCharset charset_;
    platform::Wiped<AESCipher::TKeySchedule128> schedule_;
    TOutputFile& out_;
    std::ostream& err_;
    long long number_ = 0;
    bool failed_ = false;
};

int Run(std::span<const std::string> arguments, int input, int output, std::ostream& err)
{
    const Options options = Parse(arguments);
    TOutputFile out(output);
    if (options.help || options.version) {
        if (options.help)
            out.Write(HelpText());
        else
            out.Write(std::string(ProgramName) + " " + TEXTCIPHER_VERSION +
                      "\nAES-128 block routines: " + AESCipher::BlockImplementation() + "\n");
        out.Flush();
        return ExitSuccess;
    }
    Validate(options);
    TCharset charset = CharsetSetting();
    std::string keyText = KeyTextIn(charset, ReadKeyText(options, input));
    if (IsKeyTextCut(keyText))
        WriteMessage(err, KeyTextCutMessage);
    // Typed lines are answered at once; from a pipe, results go out in large
    // pieces.
    TRunner runner(options, std::move(charset), keyText, out, err, IsTerminal(input));
    platform::SecureWipe(keyText.data(), keyText.size());

    if (!options.inputs.empty()) {
        for (std::string argument : options.inputs)
            runner.Run(argument);
    } else {
        // Results go out when reading on would wait: line by line from a
        // terminal or a pipe that is written a line at a time, and in large
        // pieces while input is at hand.
        TRecordReader reader(input, options.null ? '\0' : '\n', [&out] { out.Flush(); });
        const std::string_view mark = ByteOrderMarkAt(reader);
        if (mark == "UTF-8") {
            reader.Skip(ByteOrderMark.size());
        } else if (!mark.empty() && (options.null || reader.PeekRecord().find('\0') != std::string_view::npos)) {
            // A line of UTF-16 or UTF-32 holds a zero byte, as a line of
            // Latin-1 that begins with the same bytes does not.
            WriteMessage(err, "the input is " + std::string(mark) + "; save it as UTF-8");
            return ExitInputFailed;
        }
        std::span<char> record;
        while (reader.Next(record)) {
            if (!options.null && !record.empty() && record.back() == '\r')
                record = record.first(record.size() - 1);
            runner.Run(record);
        }
    }
    out.Flush();
    return runner.Failed() ? ExitInputFailed : ExitSuccess;
}

}  // namespace

int RunCommandLine(std::span<const std::string> arguments, int input, int output, std::ostream& err)
{
    try {
        return Run(arguments, input, output, err);
    } catch (const EUsageError& error) {
        WriteMessage(err, error.Message());
        return ExitUsage;
    } catch (const ECharsetError& error) {
        WriteMessage(err, error.Message());
        return ExitUsage;
    } catch (const platform::EStreamError& error) {
        WriteMessage(err, error.Message());
        return ExitStopped;
    } catch (const std::bad_alloc&) {
        // The run's memory is given back by the time the line is written.
        err << ProgramName << ": out of memory\n";
        return ExitStopped;
    } catch (...) {
        WriteMessage(err, platform::CurrentExceptionMessage());
        return ExitStopped;
    }
}

}  // namespace textcipher
