// textcipher-cli as a user runs it: the real program, its arguments as raw
// bytes, standard input, the environment, and what comes out.

#include "text/TextRoutines.h"

#include "Process.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

using testsupport::ZeroFilled;
using testsupport::RunProcess;
using Environment = std::map<std::string, std::optional<std::string>>;

std::string E(const std::string& text, const std::string& keyText = "731")
{
    return textcipher::EncryptTextToHex(text, keyText);
}

struct Row;

// A folder of key files that the rows name by their file name.
class CommandLineTest : public ::testing::Test {
protected:
    // Runs the rows that name a character set (TEXTCIPHER_ENCODING), or
    // those that do not: only the former need the C library's conversions.
    static void CheckInterface(bool namingACharacterSet);

    static void SetUpTestSuite()
    {
        folder_ = std::filesystem::temp_directory_path() / ("textcipher-cli-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "crlf.key", std::ios::binary) << "file key\r\nsecond line\n";
        std::ofstream(folder_ / "empty.key", std::ios::binary) << "";
        std::ofstream(folder_ / "blank-line.key", std::ios::binary) << "\nsecond line\n";
        std::ofstream(folder_ / "bom.key", std::ios::binary) << "\xEF\xBB\xBF"
                                                                "file key\r\n";
        std::ofstream(folder_ / "binary.key", std::ios::binary) << std::string("k\0\xFF", 3);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

    static std::string Path(const std::string& name) { return (folder_ / name).string(); }

    // text with each "@name" (letters, digits, "." and "-") made the path of
    // that file in the folder; "@" alone is the folder.
    static std::string WithPaths(const std::string& text)
    {
        const auto at = text.find('@');
        if (at == std::string::npos)
            return text;
        const auto end = text.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-", at + 1);
        const std::string name = text.substr(at + 1, end == std::string::npos ? end : end - at - 1);
        return text.substr(0, at) + Path(name) + (end == std::string::npos ? "" : WithPaths(text.substr(end)));
    }

    static inline std::filesystem::path folder_;
};

// No settings from the machine running the tests leak into a row.
Environment Clean(Environment extra = {})
{
    Environment environment{{"TEXTCIPHER_KEY_TEXT", std::nullopt}, {"TEXTCIPHER_ENCODING", std::nullopt}};
    for (auto& [name, value] : extra)
        environment[name] = value;
    return environment;
}

struct Row {
    const char* name;
    std::vector<std::string> arguments;  // "@name" is the path of a key file, here and in err
    std::string input;
    Environment environment;
    std::string out;
    std::string err;
    int status;
};

std::string Repeated(const std::string& text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// 71 bytes: four blocks and seven bytes of a fifth.
const std::string Long = "This is a somewhat longer message that a person might mail to a friend.";

std::string Disagrees(int input)
{
    return "textcipher-cli: " + std::to_string(input) +
           ": the ciphertext text does not agree with its length header: cut short, damaged, or another key text\n";
}

const std::string ZeroByteText =
    "the text holds a zero byte, which would not come back as a line (if the input is UTF-16, save it as UTF-8)";

const std::string HeaderCountsFill =
    "the length header counts zero fill as text: the header is likely damaged (--raw shows every byte)";

// A digit changed into another.
std::string Damaged(std::string hex, std::size_t at)
{
    hex[at] = hex[at] == '0' ? '1' : '0';
    return hex;
}

// clang-format off
const std::string Utf8Text = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC";  // Grüße €
const std::string Cp1252Text = "Gr\xFC\xDF" "e \x80";
// clang-format on

std::vector<Row> InterfaceRows()
{
    // clang-format off
    return {
        {"arguments", {"encrypt", "Edit1", "Hello"}, "", Clean(), E("Edit1") + "\n" + E("Hello") + "\n", "", 0},
        {"standard input", {"encrypt"}, "Edit1\nHello\n", Clean(), E("Edit1") + "\n" + E("Hello") + "\n", "", 0},
        {"CRLF lines", {"encrypt"}, "Edit1\r\nHello\r\n", Clean(), E("Edit1") + "\n" + E("Hello") + "\n", "", 0},
        {"a lone CR stays", {"encrypt"}, "a\rb\n", Clean(), E("a\rb") + "\n", "", 0},
        {"empty line", {"encrypt"}, "\n", Clean(), "00000000\n", "", 0},
        {"last line without a break", {"encrypt"}, "x\nabc", Clean(), E("x") + "\n" + E("abc") + "\n", "", 0},
        {"no input at all", {"encrypt"}, "", Clean(), "", "", 0},
        {"arguments win over standard input", {"encrypt", "a"}, "b\n", Clean(), E("a") + "\n", "", 0},
        {"after --", {"encrypt", "--", "-x", "--raw"}, "", Clean(), E("-x") + "\n" + E("--raw") + "\n", "", 0},
        {"bytes as they are", {"encrypt", "\xFF\xFE"}, "", Clean(), E("\xFF\xFE") + "\n", "", 0},
        {"decrypt", {"decrypt", E("Edit1"), E("")}, "", Clean(), "Edit1\n\n", "", 0},
        {"decrypt from standard input", {"decrypt"}, E("Edit1") + "\r\n", Clean(), "Edit1\n", "", 0},
        // -z: records and results end with a NUL byte, so texts may hold line breaks.
        {"-z records", {"-z", "encrypt"}, std::string("a\nb\0c\r\0", 7), Clean(),
         E("a\nb") + '\0' + E("c\r") + '\0', "", 0},
        {"--null, last record without a NUL", {"--null", "encrypt"}, std::string("x\0y", 3), Clean(),
         E("x") + '\0' + E("y") + '\0', "", 0},
        {"-z with arguments", {"-z", "decrypt", E("a\nb"), E("")}, "", Clean(), std::string("a\nb\0\0", 5), "", 0},
        {"-z decrypt from standard input", {"decrypt", "-z"}, E("one\r\ntwo") + '\0', Clean(),
         std::string("one\r\ntwo\0", 9), "", 0},
        {"decrypt --raw", {"--raw", "decrypt", E("Edit1"), E("")}, "", Clean(), ZeroFilled("Edit1"), "", 0},
        {"decrypt bytes as they are", {"decrypt", E("\xFF\xFE")}, "", Clean(), "\xFF\xFE\n", "", 0},
        {"failures go on with the next input",
         {"decrypt", "Edit2", "", E("ok"), "0500000012", "12G4"},
         "",
         Clean(),
         "ok\n",
         "textcipher-cli: 1: '0xit' is not a valid integer value.\n"
         "textcipher-cli: 2: the argument is empty\n"
         "textcipher-cli: 4: Invalid buffer size for decryption.\n"
         "textcipher-cli: 5: '0xG4' is not a valid integer value.\n",
         1},
        {"failures counted over lines", {"decrypt"}, E("a") + "\n0xG4\n", Clean(), "a\n",
         "textcipher-cli: 2: '0x0x' is not a valid integer value.\n", 1},
        // Where the key text comes from.
        {"default key text", {"encrypt", "t"}, "", Clean(), E("t", "731") + "\n", "", 0},
        {"key text from the environment", {"encrypt", "t"}, "", Clean({{"TEXTCIPHER_KEY_TEXT", "secret"}}),
         E("t", "secret") + "\n", "", 0},
        {"empty key text from the environment", {"encrypt", "t"}, "", Clean({{"TEXTCIPHER_KEY_TEXT", ""}}),
         E("t", "") + "\n", "", 0},
        {"key file over the environment", {"--key-file", "@crlf.key", "encrypt", "t"}, "",
         Clean({{"TEXTCIPHER_KEY_TEXT", "secret"}}), E("t", "file key") + "\n", "", 0},
        {"key file, = form", {"--key-file=@crlf.key", "encrypt", "t"}, "", Clean(), E("t", "file key") + "\n", "", 0},
        {"empty first line", {"encrypt", "--key-file", "@blank-line.key", "t"}, "", Clean(), E("t", "") + "\n", "", 0},
        {"byte-order mark of a key file", {"--key-file", "@bom.key", "encrypt", "t"}, "", Clean(),
         E("t", "file key") + "\n", "", 0},
        {"byte-order mark on standard input", {"--key-file", "-", "encrypt", "t"}, "\xEF\xBB\xBFpiped key\n", Clean(),
         E("t", "piped key") + "\n", "", 0},
        {"key file of any bytes", {"encrypt", "--key-file", "@binary.key", "t"}, "", Clean(),
         E("t", std::string("k\0\xFF", 3)) + "\n", "", 0},
        {"key text from standard input", {"--key-file", "-", "encrypt", "t"}, "piped key\r\nrest\n", Clean(),
         E("t", "piped key") + "\n", "", 0},
        // Usage errors: one line on standard error, nothing on standard output.
        {"key from standard input needs arguments", {"--key-file", "-", "encrypt"}, "k\nt\n", Clean(), "",
         "textcipher-cli: --key-file - reads standard input, so the inputs must be arguments\n", 2},
        {"key file of no bytes", {"encrypt", "--key-file", "@empty.key", "t"}, "", Clean(), "",
         "textcipher-cli: key file '@empty.key' is empty\n", 2},
        {"no bytes on standard input for the key", {"--key-file", "-", "encrypt", "t"}, "", Clean(), "",
         "textcipher-cli: key file '-' is empty\n", 2},
        {"two sources of the key text", {"--ask-key", "--key-file", "@crlf.key", "encrypt", "t"}, "", Clean(), "",
         "textcipher-cli: --ask-key and --key-file both name the key text: give one\n", 2},
        // The empty key text by a deliberate act, as the dialog's choice.
        {"--empty-key-text", {"--empty-key-text", "encrypt", "t"}, "", Clean({{"TEXTCIPHER_KEY_TEXT", "secret"}}),
         E("t", "") + "\n", "", 0},
        {"--empty-key-text with --ask-key", {"--ask-key", "--empty-key-text", "encrypt", "t"}, "", Clean(), "",
         "textcipher-cli: --ask-key and --empty-key-text both name the key text: give one\n", 2},
        {"--empty-key-text with --key-file", {"--empty-key-text", "--key-file", "@crlf.key", "decrypt", "00"}, "", Clean(),
         "", "textcipher-cli: --key-file and --empty-key-text both name the key text: give one\n", 2},
        {"unreadable key file", {"--key-file", "@missing.key", "encrypt", "t"}, "", Clean(), "", "*", 2},
        {"key file that is a folder", {"--key-file", "@", "encrypt", "t"}, "", Clean(), "",
         "textcipher-cli: key file '@' is a folder\n", 2},
        {"key file option without a file", {"encrypt", "t", "--key-file"}, "", Clean(), "",
         "textcipher-cli: --key-file needs a file\n", 2},
        {"unknown option", {"encrypt", "-x"}, "", Clean(), "", "textcipher-cli: unknown option '-x'\n", 2},
        // Only an option that takes a value takes one after "=", and only a whole name is one.
        {"a value for an option without one", {"--raw=yes", "decrypt", "t"}, "", Clean(), "",
         "textcipher-cli: unknown option '--raw=yes'\n", 2},
        {"an option's name cut short", {"--key", "encrypt", "t"}, "", Clean(), "",
         "textcipher-cli: unknown option '--key'\n", 2},
        {"an option's name run on", {"--key-files", "@crlf.key", "encrypt", "t"}, "", Clean(), "",
         "textcipher-cli: unknown option '--key-files'\n", 2},
        {"unknown command", {"hash", "t"}, "", Clean(), "", "textcipher-cli: unknown command 'hash'\n", 2},
        {"no command", {}, "", Clean(), "", "textcipher-cli: no command: give encrypt or decrypt (see --help)\n", 2},
        {"--raw with encrypt", {"--raw", "encrypt", "t"}, "", Clean(), "",
         "textcipher-cli: --raw applies to decrypt only\n", 2},
        {"unknown character set", {"encrypt", "t"}, "", Clean({{"TEXTCIPHER_ENCODING", "no-such-charset"}}), "",
         "textcipher-cli: Unknown character set \"no-such-charset\" in TEXTCIPHER_ENCODING\n", 2},
        {"character set that cannot carry the format", {"decrypt", "00"}, "", Clean({{"TEXTCIPHER_ENCODING", "UTF-16LE"}}), "",
         "textcipher-cli: Character set \"UTF-16LE\" in TEXTCIPHER_ENCODING cannot carry ciphertext texts: it does not "
         "hold the ASCII characters as the same single bytes\n", 2},
        {"version and block routines", {"--version"}, "", Clean(),
         std::string("textcipher-cli " TEXTCIPHER_VERSION "\nAES-128 block routines: ") + AESCipher::BlockImplementation() + "\n", "", 0},
        // A code page: converted on the way in and out, as the window does.
        {"code page in", {"encrypt", Utf8Text}, "", Clean({{"TEXTCIPHER_ENCODING", "windows-1252"}}),
         E(Cp1252Text) + "\n", "", 0},
        // What the code page cannot carry fails, rather than become "?".
        {"a character the code page lacks", {"encrypt", Utf8Text, "a\xE6\xBC\xA2" "b", "x"}, "",
         Clean({{"TEXTCIPHER_ENCODING", "windows-1252"}}), E(Cp1252Text) + "\n" + E("x") + "\n",
         "textcipher-cli: 2: the text has characters that \"windows-1252\" cannot carry\n", 1},
        {"an emoji the code page lacks, on standard input", {"encrypt"}, "ok\na\xF0\x9F\x98\x80" "b\r\n?\n",
         Clean({{"TEXTCIPHER_ENCODING", "windows-1252"}}), E("ok") + "\n" + E("?") + "\n",
         "textcipher-cli: 2: the text has characters that \"windows-1252\" cannot carry\n", 1},
        {"the character set named as given", {"encrypt", "\xE6\xBC\xA2"}, "", Clean({{"TEXTCIPHER_ENCODING", "CP1252"}}),
         "", "textcipher-cli: 1: the text has characters that \"CP1252\" cannot carry\n", 1},
        {"a character cp932 lacks", {"encrypt", "\xE6\xBC\xA2", "\xC3\xA9"}, "",
         Clean({{"TEXTCIPHER_ENCODING", "cp932"}}), E("\x8A\xBF") + "\n",
         "textcipher-cli: 2: the text has characters that \"cp932\" cannot carry\n", 1},
        {"broken UTF-8 under a code page", {"encrypt", "\xFF\xFE", "\xC3"}, "",
         Clean({{"TEXTCIPHER_ENCODING", "windows-1252"}}), "",
         "textcipher-cli: 1: the text is not valid UTF-8\n"
         "textcipher-cli: 2: the text is not valid UTF-8\n", 1},
        {"a key text the code page lacks", {"encrypt", "t"}, "",
         Clean({{"TEXTCIPHER_ENCODING", "windows-1252"}, {"TEXTCIPHER_KEY_TEXT", "k\xF0\x9F\x98\x80y"}}), "",
         "textcipher-cli: the key text has characters that \"windows-1252\" cannot carry\n", 2},
        {"a key file not in UTF-8 under a code page", {"--key-file", "@binary.key", "decrypt", "00"}, "",
         Clean({{"TEXTCIPHER_ENCODING", "windows-1252"}}), "", "textcipher-cli: the key text is not valid UTF-8\n", 2},
        {"code page key text", {"encrypt", "t"}, "",
         Clean({{"TEXTCIPHER_ENCODING", "windows-1252"}, {"TEXTCIPHER_KEY_TEXT", "\xC3\xBC"}}),
         E("t", "\xFC") + "\n", "", 0},
        {"code page out", {"decrypt", E(Cp1252Text), E("\x81")}, "", Clean({{"TEXTCIPHER_ENCODING", "windows-1252"}}),
         Utf8Text + "\n\xEF\xBF\xBD\n", "", 0},
        {"code page --raw is not converted", {"--raw", "decrypt", E(Cp1252Text)}, "",
         Clean({{"TEXTCIPHER_ENCODING", "windows-1252"}}), ZeroFilled(Cp1252Text), "", 0},
        {"code page message", {"decrypt", "00\xC3\xA9"}, "", Clean({{"TEXTCIPHER_ENCODING", "windows-1252"}}), "",
         "textcipher-cli: 1: '0x\xC3\xA9' is not a valid integer value.\n", 1},
        // A decrypted line break would split one result into two lines.
        {"a decrypted line break fails", {"decrypt", E("a\nb"), E("ok")}, "", Clean(), "ok\n",
         "textcipher-cli: 1: the decrypted text holds a line break; use -z\n", 1},
        {"a decrypted line break on standard input", {"decrypt"}, E("x") + "\n" + E("\n") + "\n" + E("y") + "\n",
         Clean(), "x\ny\n", "textcipher-cli: 2: the decrypted text holds a line break; use -z\n", 1},
        {"a decrypted line break into a code page", {"decrypt", E("\xFC\n")}, "",
         Clean({{"TEXTCIPHER_ENCODING", "windows-1252"}}), "",
         "textcipher-cli: 1: the decrypted text holds a line break; use -z\n", 1},
        // A zero byte cannot be shown in a line or a -z record; --raw shows it.
        {"a decrypted zero byte fails", {"decrypt", E(std::string("ab\0cd", 5)), E("ok")}, "", Clean(), "ok\n",
         "textcipher-cli: 1: the decrypted text holds a zero byte; use --raw\n", 1},
        {"a zero byte fails before a line break", {"decrypt", E(std::string("ab\0c\nd", 6))}, "", Clean(), "",
         "textcipher-cli: 1: the decrypted text holds a zero byte; use --raw\n", 1},
        {"a zero byte with -z", {"-z", "decrypt"}, E(std::string("a\0b", 3)) + '\0', Clean(), "",
         "textcipher-cli: 1: the decrypted text holds a zero byte; use --raw\n", 1},
        {"a zero byte from a pipe", {"decrypt"}, E(std::string("a\0b", 3)) + "\n", Clean(), "",
         "textcipher-cli: 1: the decrypted text holds a zero byte; use --raw\n", 1},
        // Zeros from the first one to the end of the block are the fill, and
        // the header that counts them the likelier fault.
        {"a header that counts the fill", {"decrypt", "10000000" + E("Hello").substr(8), "0F000000" + E("Hello").substr(8)},
         "", Clean(), "", "textcipher-cli: 1: " + HeaderCountsFill + "\ntextcipher-cli: 2: " + HeaderCountsFill + "\n", 1},
        {"a header that counts the fill of a longer text", {"decrypt", "48000000" + E(Long).substr(8)}, "", Clean(), "",
         "textcipher-cli: 1: " + HeaderCountsFill + "\n", 1},
        {"a text that ends in zero bytes reads the same", {"decrypt", E(std::string("ab\0\0", 4))}, "", Clean(), "",
         "textcipher-cli: 1: " + HeaderCountsFill + "\n", 1},
        {"--raw shows a zero byte", {"--raw", "decrypt", E(std::string("a\0b", 3))}, "", Clean(),
         ZeroFilled(std::string("a\0b", 3)), "", 0},
        // What encryption takes must come back: a zero byte in a line would
        // not, and is what UTF-16 or UTF-32 without a mark brings.
        {"a zero byte in a line to encrypt", {"encrypt"}, std::string("He\0llo\nok\n", 10), Clean(), E("ok") + "\n",
         "textcipher-cli: 1: " + ZeroByteText + "\n", 1},
        {"UTF-16LE without a mark", {"encrypt"}, std::string("H\0i\0\n\0", 6), Clean(), "",
         "textcipher-cli: 1: " + ZeroByteText + "\ntextcipher-cli: 2: " + ZeroByteText + "\n", 1},
        // A UTF-8 byte-order mark at the start of standard input is passed
        // over; one of UTF-16 or UTF-32 fails the input before anything goes out.
        {"a UTF-8 mark before a text", {"encrypt"}, "\xEF\xBB\xBFHello\nx\n", Clean(), E("Hello") + "\n" + E("x") + "\n",
         "", 0},
        {"a UTF-8 mark before a ciphertext text", {"decrypt"}, "\xEF\xBB\xBF" + E("Hello") + "\r\n", Clean(), "Hello\n", "",
         0},
        {"a UTF-8 mark with -z", {"-z", "encrypt"}, std::string("\xEF\xBB\xBF" "a\0", 5), Clean(), E("a") + '\0', "", 0},
        {"only the first line's mark", {"encrypt"}, "a\n\xEF\xBB\xBF" "b\n", Clean(),
         E("a") + "\n" + E("\xEF\xBB\xBF" "b") + "\n", "", 0},
        {"a mark in an argument is text", {"encrypt", "\xEF\xBB\xBFx"}, "", Clean(), E("\xEF\xBB\xBFx") + "\n", "", 0},
        {"a text that begins like a mark", {"encrypt"}, "\xEF\xBB", Clean(), E("\xEF\xBB") + "\n", "", 0},
        {"UTF-16LE", {"encrypt"}, std::string("\xFF\xFEH\0i\0\n\0", 8), Clean(), "",
         "textcipher-cli: the input is UTF-16; save it as UTF-8\n", 1},
        {"UTF-16BE", {"decrypt"}, std::string("\xFE\xFF\0" "0\0" "0", 6), Clean(), "",
         "textcipher-cli: the input is UTF-16; save it as UTF-8\n", 1},
        {"UTF-32LE, also with -z", {"-z", "encrypt"}, std::string("\xFF\xFE\0\0H\0\0\0", 8), Clean(), "",
         "textcipher-cli: the input is UTF-32; save it as UTF-8\n", 1},
        {"UTF-32BE", {"encrypt"}, std::string("\0\0\xFE\xFF\0\0\0H", 8), Clean(), "",
         "textcipher-cli: the input is UTF-32; save it as UTF-8\n", 1},
        // The bytes of a mark begin a line of Latin-1 too, which holds no zero byte.
        {"Latin-1 that begins like UTF-16", {"encrypt"}, "\xFF\xFE" "ab\nc\n", Clean(),
         E("\xFF\xFE" "ab") + "\n" + E("c") + "\n", "", 0},
        {"UTF-16BE of a character beyond Latin-1", {"encrypt"},
         std::string("\xFE\xFF\x4E\x2D\0\n", 6), Clean(), "", "textcipher-cli: the input is UTF-16; save it as UTF-8\n",
         1},
        // Where a line of UTF-16LE holds none, the zero byte after its line break still fails.
        {"UTF-16LE of a character beyond Latin-1", {"encrypt"}, std::string("\xFF\xFE\x2D\x4E\n\0", 6), Clean(),
         E("\xFF\xFE\x2D\x4E") + "\n", "textcipher-cli: 2: " + ZeroByteText + "\n", 1},
        {"a UTF-16 mark with -z", {"-z", "encrypt"}, std::string("\xFF\xFE" "a\0", 4), Clean(), "",
         "textcipher-cli: the input is UTF-16; save it as UTF-8\n", 1},
        // Input quoted in a message reaches the terminal with its control
        // characters escaped, so that it can neither overwrite the line nor
        // drive the terminal.
        {"control characters in a quoted piece", {"decrypt", "00\x1B[31m", "00\r0", "00\t0", "00\x7F" "0"}, "", Clean(), "",
         "textcipher-cli: 1: '0x\\x1B[' is not a valid integer value.\n"
         "textcipher-cli: 2: '0x\\r0' is not a valid integer value.\n"
         "textcipher-cli: 3: '0x\\t0' is not a valid integer value.\n"
         "textcipher-cli: 4: '0x\\x7F0' is not a valid integer value.\n", 1},
        {"a C1 control and a byte that is no UTF-8", {"decrypt", "00\xC2\x9B", "00\x9B" "0"}, "", Clean(), "",
         "textcipher-cli: 1: '0x\\u009B' is not a valid integer value.\n"
         "textcipher-cli: 2: '0x\\x9B0' is not a valid integer value.\n", 1},
        {"control characters in a line", {"decrypt"}, "00\x1B]0;title\x07\n", Clean(), "",
         "textcipher-cli: 1: '0x\\x1B]' is not a valid integer value.\n", 1},
        {"control characters in an argument a usage error quotes", {"\x1B[2J", "t"}, "", Clean(), "",
         "textcipher-cli: unknown command '\\x1B[2J'\n", 2},
        {"and in a character set's name", {"encrypt", "t"}, "", Clean({{"TEXTCIPHER_ENCODING", "x\ry"}}), "",
         "textcipher-cli: Unknown character set \"x\\ry\" in TEXTCIPHER_ENCODING\n", 2},
        // The header and the zero fill must agree with what was decrypted.
        {"cut at a block", {"decrypt", E(Long).substr(0, 72), E("ok")}, "", Clean(), "ok\n", Disagrees(1), 1},
        {"the last digit lost", {"decrypt", E("Hello").substr(0, 39)}, "", Clean(), "", Disagrees(1), 1},
        {"damage in the last block", {"decrypt", Damaged(E("Hello"), 39)}, "", Clean(), "", Disagrees(1), 1},
        {"a header without blocks", {"decrypt", "05000000"}, "", Clean(), "", Disagrees(1), 1},
        {"a header too small for the blocks", {"decrypt", "01000000" + E(Long).substr(8)}, "", Clean(), "",
         Disagrees(1), 1},
        {"another key text, the text short of its block", {"decrypt", E("Hello", "other")}, "", Clean(), "",
         Disagrees(1), 1},
        // Every fill byte is checked, the last one too: a text one byte short of
        // its blocks has only that one.
        {"another key text, the text a byte short of its block", {"decrypt", E("fifteen bytes!!", "other")}, "", Clean(),
         "", Disagrees(1), 1},
        {"another key text, the text a byte short of two blocks",
         {"decrypt", E("a text of 31 bytes, one short..", "other")}, "", Clean(), "", Disagrees(1), 1},
        {"a last block whose final fill byte is not zero",
         {"decrypt", "05000000" + E("Hello" + std::string(10, '\0') + "X").substr(8)}, "", Clean(), "", Disagrees(1), 1},
        // What cannot be told: a text that fills its blocks, under another key
        // text, decrypts to other bytes.
        {"another key text, the text filling its block", {"decrypt", E("0123456789abcdef", "other")}, "", Clean(),
         textcipher::DecryptHexToText(E("0123456789abcdef", "other"), "731") + "\n", "", 0},
        {"--raw checks nothing", {"--raw", "decrypt", E("Hello").substr(0, 39)}, "", Clean(),
         textcipher::DecryptHexToText(E("Hello").substr(0, 39), "731"), "", 0},
        {"a lone CR is no line break", {"decrypt", E("a\rb")}, "", Clean(), "a\rb\n", "", 0},
        {"--raw keeps a line break", {"--raw", "decrypt", E("a\nb")}, "", Clean(), ZeroFilled("a\nb"), "", 0},
        // Blanks around a pasted ciphertext text.
        {"spaces and tabs around a ciphertext text", {"decrypt", " \t" + E("Edit1") + "  ", "\t" + E("")}, "",
         Clean(), "Edit1\n\n", "", 0},
        {"blanks around a line", {"decrypt"}, "  " + E("a") + "\t\r\n", Clean(), "a\n", "", 0},
        {"blanks with -z", {"-z", "decrypt"}, " " + E("a") + " " + '\0', Clean(), std::string("a\0", 2), "", 0},
        // What else a copy brings: a CRLF file read by "$(cat file)", a chat's
        // no-break space, a byte-order mark, the other spaces of Unicode.
        {"Unicode blanks around a ciphertext text",
         {"decrypt", E("a") + "\r", E("b") + "\xC2\xA0", "\xEF\xBB\xBF" + E("c") + "\r\n",
          "\xE3\x80\x80" + E("d") + "\xE2\x80\xA8\xE2\x80\xAF"},
         "", Clean(), "a\nb\nc\nd\n", "", 0},
        {"Unicode blanks on standard input", {"decrypt"}, "\xC2\xA0" + E("a") + "\xC2\xA0\r\n", Clean(), "a\n", "", 0},
        {"Unicode blanks under a code page", {"decrypt", "\xC2\xA0" + E(Cp1252Text) + "\xE2\x80\x83"}, "",
         Clean({{"TEXTCIPHER_ENCODING", "windows-1252"}}), Utf8Text + "\n", "", 0},
        {"a no-break space inside still fails", {"decrypt", E("Edit1").insert(8, "\xC2\xA0")}, "", Clean(), "",
         "textcipher-cli: 1: '0x\xC2\xA0' is not a valid integer value.\n", 1},
        {"a space inside still fails", {"decrypt", E("Edit1").insert(8, " ")}, "", Clean(), "",
         "textcipher-cli: 1: '0x A' is not a valid integer value.\n", 1},
        {"only blanks", {"decrypt", " \t "}, "", Clean(), "", "textcipher-cli: 1: the argument holds only blanks\n", 1},
        // Which input was empty, rather than the text routines' "Stream read error.".
        {"an empty line", {"decrypt"}, E("a") + "\n\n" + E("b") + "\n \r\n", Clean(), "a\nb\n",
         "textcipher-cli: 2: the line is empty\ntextcipher-cli: 4: the line holds only blanks\n", 1},
        {"an empty CRLF line is empty", {"decrypt"}, "\r\n", Clean(), "", "textcipher-cli: 1: the line is empty\n", 1},
        {"an empty record", {"-z", "decrypt"}, std::string("\0", 1), Clean(), "", "textcipher-cli: 1: the record is empty\n",
         1},
        {"encrypt keeps blanks", {"encrypt", " a\t"}, "", Clean(), E(" a\t") + "\n", "", 0},
        // The key is made of the first 16 bytes of the key text, and the
        // command line says so once.
        {"a key text over 16 bytes", {"encrypt", "a", "b"}, "", Clean({{"TEXTCIPHER_KEY_TEXT", "0123456789abcdefX"}}),
         E("a", "0123456789abcdef") + "\n" + E("b", "0123456789abcdef") + "\n",
         "textcipher-cli: only the first 16 bytes of the key text are used\n", 0},
        {"a key text of 16 bytes", {"encrypt", "a"}, "", Clean({{"TEXTCIPHER_KEY_TEXT", "0123456789abcdef"}}),
         E("a", "0123456789abcdef") + "\n", "", 0},
        {"a long key file", {"--key-file", "-", "decrypt", E("a", "0123456789abcdef")}, "0123456789abcdef0\n",
         Clean(), "a\n", "textcipher-cli: only the first 16 bytes of the key text are used\n", 0},
        {"16 bytes in the code page, 32 in UTF-8", {"encrypt", "a"}, "",
         Clean({{"TEXTCIPHER_ENCODING", "windows-1252"}, {"TEXTCIPHER_KEY_TEXT", Repeated("\xC3\xBC", 16)}}),
         E("a", std::string(16, '\xFC')) + "\n", "", 0},
        {"and in UTF-8", {"encrypt", "a"}, "", Clean({{"TEXTCIPHER_KEY_TEXT", Repeated("\xC3\xBC", 16)}}),
         E("a", Repeated("\xC3\xBC", 8)) + "\n", "textcipher-cli: only the first 16 bytes of the key text are used\n",
         0},
    };
    // clang-format on
}

void CommandLineTest::CheckInterface(bool namingACharacterSet)
{
    int checked = 0;
    for (const Row& row : InterfaceRows()) {
        if (row.environment.at("TEXTCIPHER_ENCODING").has_value() != namingACharacterSet)
            continue;
        ++checked;
        SCOPED_TRACE(row.name);
        std::vector<std::string> argv{TEXTCIPHER_CLI};
        for (const std::string& argument : row.arguments)
            argv.push_back(WithPaths(argument));
        const auto result = RunProcess(argv, row.input, row.environment);
        EXPECT_EQ(testsupport::Hex(result.out), testsupport::Hex(row.out));
        if (row.err == "*") {
            EXPECT_TRUE(result.err.starts_with("textcipher-cli: cannot read key file ")) << result.err;
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        } else {
            EXPECT_EQ(result.err, WithPaths(row.err));
        }
        EXPECT_EQ(result.status, row.status);
    }
    EXPECT_GT(checked, 0);
}

TEST_F(CommandLineTest, Interface)
{
    CheckInterface(false);
}

TEST_F(CommandLineTest, InterfaceInNamedCharacterSets)
{
    CheckInterface(true);
}

// A co-process: each line written into the pipe is answered before the
// next one is written, so nothing may wait for the end of the input.
TEST_F(CommandLineTest, AnswersEachLineOfAPipe)
{
    using namespace std::chrono_literals;
    const auto encrypted =
        testsupport::Converse({TEXTCIPHER_CLI, "encrypt"}, {"Hello\n", "two\n", "three\n"}, 10s, Clean());
    EXPECT_EQ(encrypted.answers, (std::vector<std::string>{E("Hello"), E("two"), E("three")}));
    EXPECT_EQ(encrypted.status, 0);
    const auto decrypted =
        testsupport::Converse({TEXTCIPHER_CLI, "decrypt"}, {E("a") + "\n", E("b") + "\r\n"}, 10s, Clean());
    EXPECT_EQ(decrypted.answers, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(decrypted.status, 0);
}

// A byte-order mark that arrives in pieces, each written only once the
// program waits for more with nothing left to read: the mark is still
// found, and a text that only begins like one is still a text.
TEST_F(CommandLineTest, MarkInPieces)
{
    // $0 is textcipher-cli; each argument is a piece in printf's escapes.
    const std::string script = R"sh(trap '' PIPE
exec 3> >(exec "$0" "$COMMAND")
pid=$!
waiting() { [ "$(cut -d' ' -f1,2 /proc/$pid/syscall 2>/dev/null || echo 0 0x0)" = "0 0x0" ]; }
read_bytes() { sed -n 's/^rchar: //p' /proc/$pid/io 2>/dev/null || echo 1000000000; }
has_read() { [ "$(read_bytes)" -ge "$1" ] && waiting; }
# At most ten seconds each, so that a system that shows neither cannot hang the test.
settle() { for _ in $(seq 1000); do "$@" && return; sleep 0.01; done; }
settle waiting
for piece; do
    before=$(read_bytes)
    printf "$piece" >&3 2>/dev/null
    settle has_read $((before + $(printf "$piece" | wc -c)))
done
exec 3>&-
wait $pid)sh";
    struct Case {
        const char* name;
        const char* command;
        std::vector<std::string> pieces;
        std::string out;
        std::string err;
        int status;
    };
    const std::string utf16 = "textcipher-cli: the input is UTF-16; save it as UTF-8\n";
    // clang-format off
    const Case cases[] = {
        {"a UTF-8 mark, its first byte alone", "encrypt", {"\\xEF", "\\xBB\\xBFHello\\n"}, E("Hello") + "\n", "", 0},
        {"a UTF-8 mark, a byte at a time", "decrypt", {"\\xEF", "\\xBB", "\\xBF" + E("a") + "\\n"}, "a\n", "", 0},
        {"a UTF-16 mark, a byte at a time", "encrypt", {"\\xFF", "\\xFEH\\x00i\\x00\\n\\x00"}, "", utf16, 1},
        {"a UTF-32 mark in two halves", "encrypt", {"\\xFF\\xFE", "\\x00\\x00H\\x00\\x00\\x00"}, "",
         "textcipher-cli: the input is UTF-32; save it as UTF-8\n", 1},
        {"the start of a mark, then a text", "encrypt", {"\\xEF\\xBB", "x\\n"}, E("\xEF\xBBx") + "\n", "", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> argv{"/bin/bash", "-c", script, TEXTCIPHER_CLI};
        argv.insert(argv.end(), c.pieces.begin(), c.pieces.end());
        const auto result = RunProcess(argv, "", Clean({{"COMMAND", c.command}}));
        EXPECT_EQ(testsupport::Hex(result.out), testsupport::Hex(c.out));
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.status, c.status);
    }
}

TEST_F(CommandLineTest, Help)
{
    const auto result = RunProcess({TEXTCIPHER_CLI, "--help"}, "", Clean());
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.starts_with("Usage: textcipher-cli")) << result.out;
    for (const char* option :
         {"--key-file", "--ask-key", "twice", "--raw", "--null", "-h", "/? on Windows", "3 read or write error",
          "or out of memory", "no-break and other Unicode spaces", "--empty-key-text", "Ctrl+D on an empty line",
          "Ctrl+Z", "holds a line break", "first 16 bytes", "code page lacks"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
    EXPECT_EQ(result.err, "");
    const auto shortForm = RunProcess({TEXTCIPHER_CLI, "encrypt", "-h", "t"}, "", Clean());
    EXPECT_EQ(shortForm.out, result.out);
    EXPECT_EQ(shortForm.status, 0);
}

// A failing read of standard input or write of standard output ends the run
// with a message naming the cause and status 3; what was written stays.
TEST_F(CommandLineTest, InputAndOutputFailures)
{
    std::string lines;
    for (int i = 0; i < 200000; ++i)
        lines += "line " + std::to_string(i) + "\n";
    std::ofstream(Path("many-lines.txt"), std::ios::binary) << lines;
    // The 100 short results of "0" to "99" go out in one write at the end.
    std::string hundred;
    for (int i = 0; i < 100; ++i)
        hundred += E(std::to_string(i)) + "\n";
    struct Case {
        const char* name;
        const char* script;  // $0 is textcipher-cli, $1 a file of 200,000 lines, $2 a file to write
        std::string err;
        std::optional<std::string> written = std::nullopt;  // what $2 holds afterwards
    };
    const Case cases[] = {
        {"output on a full device", "\"$0\" encrypt a b > /dev/full",
         "textcipher-cli: write error: No space left on device\n"},
        {"many lines onto a full device", "\"$0\" encrypt < \"$1\" > /dev/full",
         "textcipher-cli: write error: No space left on device\n"},
        {"a folder as standard input", "\"$0\" encrypt < /", "textcipher-cli: read error: Is a directory\n"},
        // With SIGPIPE ignored, a reader that has gone shows as EPIPE.
        {"a closed pipe", "trap '' PIPE; \"$0\" encrypt < \"$1\" | head -c 1 > /dev/null; exit ${PIPESTATUS[0]}",
         "textcipher-cli: write error: Broken pipe\n"},
        // The limit of 1 KiB falls inside that one write, which comes back
        // short; only the write of the rest fails.
        {"a file that reaches its size limit part-way through a write",
         "trap '' XFSZ; ulimit -f 1; \"$0\" encrypt $(seq 0 99) > \"$2\"",
         "textcipher-cli: write error: File too large\n", hundred.substr(0, 1024)},
        // A long record's result goes out piece by piece: the pieces before
        // the limit stay written, the one across it in part.
        {"a size limit in the middle of a ciphertext text",
         "trap '' XFSZ; ulimit -f 100; head -c 300000 /dev/zero | tr '\\0' x | \"$0\" encrypt > \"$2\"",
         "textcipher-cli: write error: File too large\n", E(std::string(300000, 'x')).substr(0, 102400)},
        {"a size limit in the middle of a decrypted text",
         "head -c 300000 /dev/zero | tr '\\0' x | \"$0\" encrypt > \"$2.in\"; "
         "trap '' XFSZ; ulimit -f 100; \"$0\" decrypt < \"$2.in\" > \"$2\"",
         "textcipher-cli: write error: File too large\n", std::string(102400, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Path("written.txt"));
        const auto result = RunProcess(
            {"/bin/bash", "-c", c.script, TEXTCIPHER_CLI, Path("many-lines.txt"), Path("written.txt")}, "", Clean());
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.status, 3);
        if (c.written) {
            std::ifstream file(Path("written.txt"), std::ios::binary);
            const std::string written{std::istreambuf_iterator<char>(file), {}};
            EXPECT_EQ(written.size(), c.written->size());
            EXPECT_TRUE(written == *c.written) << "the file holds other bytes than went out";
        }
    }
    // What went out before the failure stays out.
    const auto partial = RunProcess({"/bin/bash", "-c", "trap '' PIPE; \"$0\" encrypt < \"$1\" | head -c 100000",
                                     TEXTCIPHER_CLI, Path("many-lines.txt")},
                                    "", Clean());
    EXPECT_EQ(partial.out.size(), 100000u);
    EXPECT_EQ(partial.out.substr(0, 41), E("line 0") + "\n");
}

// Memory running out outside one input's conversion (a line longer than the
// memory left) ends the run like a failing read: one line, status 3.
TEST_F(CommandLineTest, OutOfMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
    const auto result =
        RunProcess({"/bin/bash", "-c", "ulimit -v 400000; head -c 300000000 /dev/zero | tr '\\0' x | \"$0\" encrypt",
                    TEXTCIPHER_CLI},
                   "", Clean());
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "textcipher-cli: out of memory\n");
    EXPECT_EQ(result.status, 3);
}

// --ask-key reads the key text from the terminal without echoing it, twice
// for encrypt, where a mistyped one would show only when nothing decrypts,
// once for decrypt; the end of input at a question is no key text. It is
// refused where there is no terminal.
TEST_F(CommandLineTest, AskKeyAtTheTerminal)
{
    const std::string encryptedT = E("t", "secret");
    struct Case {
        const char* name;
        std::string script;  // $0 is textcipher-cli
        std::vector<testsupport::TerminalStep> steps;
        int status;
        std::vector<std::string> shown;
        std::vector<std::string> notShown = {};
    };
    const std::string again = "Key text again: ";
    const std::string bareEnter = "A bare Enter is never the empty key text: type one, or give --empty-key-text.\r\n";
    const std::string control = "The key text holds a control character, as an arrow key types. Type it again.\r\n";
    // clang-format off
    const Case cases[] = {
        {"encrypt asks twice", "\"$0\" --ask-key encrypt t",
         {{"Key text: ", "se\x7F\x7Fsecret\r"}, {again, "secret\r"}}, 0, {encryptedT}, {"secret"}},
        {"answers that differ", "\"$0\" --ask-key encrypt t",
         {{"Key text: ", "secret\r"}, {again, "secreT\r"}}, 2,
         {"textcipher-cli: the key texts typed differ\r\n"}, {encryptedT, E("t", "secreT"), "secre"}},
        {"decrypt asks once", "\"$0\" --ask-key decrypt " + encryptedT,
         {{"Key text: ", "secret\r"}}, 0, {"\nt\r\n"}, {again, "secret"}},
        // A bare Enter is never the empty key text, and a control character
        // never part of one: each is refused and the questions asked again.
        {"a bare Enter is refused and asked again", "\"$0\" --ask-key encrypt t",
         {{"Key text: ", "\r"}, {again, "\r"}, {bareEnter + "Key text: ", "secret\r"}, {again, "secret\r"}}, 0,
         {encryptedT}, {E("t", "")}},
        {"an arrow key is refused and asked again", "\"$0\" --ask-key encrypt t",
         {{"Key text: ", "ab\x1B[D\r"}, {again, "ab\x1B[D\r"}, {control + "Key text: ", "ab\r"}, {again, "ab\r"}}, 0,
         {E("t", "ab")}, {E("t", "ab[D"), E("t", "ab\x1B[D")}},
        {"a control character in the second answer only", "\"$0\" --ask-key encrypt t",
         {{"Key text: ", "secret\r"}, {again, "secret\x1A\r"}, {control + "Key text: ", "secret\r"}, {again, "secret\r"}},
         0, {encryptedT}, {"differ"}},
        {"a bare Enter at the one question of decrypt", "\"$0\" --ask-key decrypt " + encryptedT,
         {{"Key text: ", "\r"}, {bareEnter + "Key text: ", "secret\r"}}, 0, {"\nt\r\n"}},
        {"Ctrl+D within a line is dropped", "\"$0\" --ask-key decrypt " + encryptedT,
         {{"Key text: ", "sec\x04ret\r"}}, 0, {"\nt\r\n"}},
        {"Ctrl+D after a refusal", "\"$0\" --ask-key decrypt 00000000",
         {{"Key text: ", "\r"}, {bareEnter + "Key text: ", "\x04"}}, 2,
         {"textcipher-cli: no key text: the input ended at the question\r\n"}},
        {"Ctrl+D at the question", "\"$0\" --ask-key decrypt 00000000",
         {{"Key text: ", "\x04"}}, 2, {"textcipher-cli: no key text: the input ended at the question\r\n"},
         {again}},
        {"Ctrl+D at the second question", "\"$0\" --ask-key encrypt t",
         {{"Key text: ", "secret\r"}, {again, "\x04"}}, 2,
         {"textcipher-cli: no key text: the input ended at the question\r\n"}, {encryptedT, E("t", "")}},
        {"the texts from a pipe, the key text from the terminal", "printf 'Hello\\nt\\n' | \"$0\" --ask-key encrypt",
         {{"Key text: ", "secret\r"}, {again, "secret\r"}}, 0, {E("Hello", "secret") + "\r\n" + encryptedT + "\r\n"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = testsupport::RunInTerminal({"/bin/sh", "-c", c.script, TEXTCIPHER_CLI}, c.steps, Clean());
        EXPECT_EQ(result.status, c.status) << result.out;
        for (const testsupport::TerminalStep& step : c.steps)
            EXPECT_NE(result.out.find(step.prompt), std::string::npos) << result.out;
        for (const std::string& shown : c.shown)
            EXPECT_NE(result.out.find(shown), std::string::npos) << shown << " in " << result.out;
        for (const std::string& notShown : c.notShown)
            EXPECT_EQ(result.out.find(notShown), std::string::npos) << notShown << " in " << result.out;
    }

    const auto none = RunProcess({"/usr/bin/setsid", "-w", TEXTCIPHER_CLI, "--ask-key", "encrypt", "t"}, "", Clean());
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "textcipher-cli: --ask-key needs a terminal to read the key text from\n");
    EXPECT_EQ(none.status, 2);
}

// The key text is never written anywhere.
TEST_F(CommandLineTest, KeyTextStaysSecret)
{
    const std::string key = "do-not-print-me";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"decrypt", "Edit2", "00"}, {"encrypt", "x"}, {"--bogus"}}) {
        std::vector<std::string> argv{TEXTCIPHER_CLI};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const auto result = RunProcess(argv, "", Clean({{"TEXTCIPHER_KEY_TEXT", key}}));
        EXPECT_EQ(result.out.find(key), std::string::npos);
        EXPECT_EQ(result.err.find(key), std::string::npos);
    }
}

// Records longer than the program's 64 KiB reading blocks, and ones that end
// right at a block's edge, come out whole.
TEST_F(CommandLineTest, LongLines)
{
    auto generator = testsupport::SeededGenerator();
    std::string input;
    std::string expected;
    for (std::size_t length : {0u, 65535u, 65536u, 65537u, 1u, 200000u, 3000000u}) {
        std::string line = testsupport::RandomBytes(generator, length);
        for (char& c : line)
            if (c == '\n' || c == '\r' || c == '\0')
                c = 'x';
        input += line + "\n";
        expected += E(line) + "\n";
    }
    const auto encrypted = RunProcess({TEXTCIPHER_CLI, "encrypt"}, input, Clean());
    EXPECT_EQ(encrypted.status, 0) << encrypted.err;
    EXPECT_TRUE(encrypted.out == expected) << "the ciphertext texts differ";
    const auto decrypted = RunProcess({TEXTCIPHER_CLI, "decrypt"}, expected, Clean());
    EXPECT_EQ(decrypted.status, 0) << decrypted.err;
    EXPECT_TRUE(decrypted.out == input) << "the texts came back changed";
}

// Results go out in pieces of 64 KiB as they are made: records whose
// results end right at a piece's end, and ones that run across pieces, come
// out whole, and a failure found at the end of a long record still leaves
// nothing of it written.
TEST_F(CommandLineTest, ResultsInPieces)
{
    auto generator = testsupport::SeededGenerator();
    const auto text = [&](std::size_t length) {
        std::string line = testsupport::RandomBytes(generator, length);
        for (char& c : line)
            if (c == '\n' || c == '\r' || c == '\0')
                c = 'x';
        return line;
    };
    const auto lines = [](const std::vector<std::string>& records) {
        std::string joined;
        for (const std::string& record : records)
            joined += record + "\n";
        return joined;
    };
    // 32 results of 9 + 32 * blocks characters, 2039 blocks in all: 65536.
    std::vector<std::string> thirtyTwo;
    for (int i = 0; i < 31; ++i)
        thirtyTwo.push_back(text(1024));
    thirtyTwo.push_back(text(880));
    std::vector<std::string> ciphertexts;
    for (const std::string& line : thirtyTwo)
        ciphertexts.push_back(E(line));
    const std::string exact = text(65535);   // and its line break: 65536
    const std::string blocks = text(65536);  // --raw: 65536
    const std::string across = text(150001);
    std::string badAtTheEnd = E(across);
    badAtTheEnd.back() = 'G';
    const std::string notBlocks = E(across).substr(0, E(across).size() - 2);
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
        std::string out;
        std::string err = "";
        int status = 0;
    };
    // clang-format off
    const Case cases[] = {
        {"ciphertext texts ending at a piece's end", {"encrypt"}, lines(thirtyTwo), lines(ciphertexts)},
        {"and what follows them", {"encrypt"}, lines(thirtyTwo) + "after\n", lines(ciphertexts) + E("after") + "\n"},
        {"a ciphertext text across pieces", {"encrypt"}, "a\n" + across + "\nb", lines({E("a"), E(across), E("b")})},
        {"decrypted texts ending at a piece's end", {"decrypt"}, lines(ciphertexts) + E(exact) + "\n",
         lines(thirtyTwo) + exact + "\n"},
        {"a decrypted text ending at a piece's end", {"decrypt"}, lines({E(exact), E("next")}), lines({exact, "next"})},
        {"--raw, ending at a piece's end", {"--raw", "decrypt"}, lines({E(blocks), E("next")}),
         blocks + ZeroFilled("next")},
        {"-z, across pieces", {"-z", "decrypt"}, E(across) + '\0' + E(exact) + '\0',
         across + '\0' + exact + '\0'},
        {"a bad digit in the last piece", {"decrypt"}, lines({E("a"), badAtTheEnd, E("b")}), "a\nb\n",
         "textcipher-cli: 2: '0x" + badAtTheEnd.substr(badAtTheEnd.size() - 2) + "' is not a valid integer value.\n",
         1},
        {"not whole blocks, found at the end", {"decrypt"}, lines({E("a"), notBlocks, E("b")}), "a\nb\n",
         "textcipher-cli: 2: Invalid buffer size for decryption.\n", 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> argv{TEXTCIPHER_CLI};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const auto result = RunProcess(argv, c.input, Clean());
        EXPECT_EQ(result.out.size(), c.out.size());
        EXPECT_TRUE(result.out == c.out) << "the results differ";
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.status, c.status);
    }
}

TEST_F(CommandLineTest, HundredThousandLinesThroughAPipe)
{
    auto generator = testsupport::SeededGenerator();
    std::string input;
    for (int line = 0; line < 100000; ++line) {
        std::string text = testsupport::RandomBytes(generator, generator() % 40);
        for (char& c : text)
            if (c == '\n' || c == '\r' || c == '\0')
                c = 'x';
        input += text + "\n";
    }
    const std::string path = Path("lines.txt");
    std::ofstream(path, std::ios::binary) << input;
    const auto result =
        RunProcess({"/bin/sh", "-c", "\"$0\" encrypt < \"$1\" | \"$0\" decrypt", TEXTCIPHER_CLI, path}, "", Clean());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.out == input) << "the round trip changed the text";
}

}  // namespace
