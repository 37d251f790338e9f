// Our ciphertext texts against a real, independent peer: the openssl enc
// command, given the zero-filled text and the zero-filled key text.

#include "text/TextRoutines.h"

#include "Process.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using testsupport::ZeroFilled;
using testsupport::Hex;
using testsupport::RunProcess;

// Random bytes that a line (and a key file's first line) carries whole: no
// line break, and no zero byte, which encrypt refuses in a line.
std::string LineBytes(std::mt19937_64& generator, std::size_t length)
{
    std::string bytes = testsupport::RandomBytes(generator, length);
    for (char& c : bytes)
        if (c == '\n' || c == '\0')
            c = '\x0B';
    // The caller appends "\n", and a final '\r' would then form "\r\n", which can be read as one
    // line break. The emptiness test comes first because back() needs at least one byte.
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.back() = 'r';
    return bytes;
}

// Runs openssl enc once on whole 16-byte blocks, with the key as 32 hex digits. A failing status
// throws, so its output is never compared.
std::string OpenSSL(bool encrypt, const std::string& keyHex, const std::string& data)
{
    // -K passes the raw key, with no password derivation or salt, and -nopad stops openssl from
    // adding a padding block that our texts do not have.
    std::vector<std::string> argv{"/usr/bin/openssl", "enc", "-aes-128-ecb", "-nopad", "-K", keyHex};
    if (!encrypt)
        argv.push_back("-d");
    const auto result = RunProcess(argv, data);
    if (result.status != 0)
        throw std::runtime_error("openssl enc failed: " + result.err);
    return result.out;
}

TEST(OpenSSLCommand, CiphertextTextsAgree)
{
    constexpr int keys = 30;
    constexpr int textsPerKey = 10;
    auto generator = testsupport::SeededGenerator();
    // The process id keeps test processes running at the same time from overwriting each other's
    // key file.
    const auto keyPath = std::filesystem::temp_directory_path() / ("textcipher-key-" + std::to_string(getpid()));
    for (int k = 0; k < keys; ++k) {
        // 0 to 20 bytes, so key texts may be empty, shorter than the 16-byte key or longer.
        const std::string keyText = LineBytes(generator, generator() % 21);
        // The temporary stream is closed at the end of this statement, so the key is on disk
        // before the command starts.
        std::ofstream(keyPath, std::ios::binary) << keyText << "\n";
        std::vector<std::string> texts;
        std::string input;
        for (int t = 0; t < textsPerKey; ++t) {
            texts.push_back(LineBytes(generator, generator() % 101));
            input += texts.back() + "\n";
        }
        const auto encrypted = RunProcess({TEXTCIPHER_CLI, "--key-file", keyPath.string(), "encrypt"}, input,
                                          {{"TEXTCIPHER_ENCODING", std::nullopt}});
        ASSERT_EQ(encrypted.status, 0) << encrypted.err;
        std::istringstream lines(encrypted.out);
        // Builds the key independently: 20 bytes of key text lose their last four, 5 bytes gain
        // eleven zeros.
        std::string key = keyText.substr(0, 16);
        key.resize(16, '\0');
        const std::string keyHex = Hex(key);
        for (const std::string& text : texts) {
            std::string line;
            // One output line is expected for each text, in input order.
            ASSERT_TRUE(std::getline(lines, line));
            SCOPED_TRACE("key text " + Hex(keyText) + ", text " + Hex(text));
            // Eight digits of length field, then 32 for each started block: 17 bytes give 8 + 64 =
            // 72, an empty text just 8.
            ASSERT_EQ(line.size(), 8 + 32 * ((text.size() + 15) / 16));
            const std::string blocks = textcipher::HexToBytes(line.substr(8));
            EXPECT_EQ(Hex(blocks), Hex(OpenSSL(true, keyHex, ZeroFilled(text))));
            EXPECT_EQ(Hex(OpenSSL(false, keyHex, blocks)), Hex(ZeroFilled(text)));
        }
    }
    std::filesystem::remove(keyPath);
}

}  // namespace
