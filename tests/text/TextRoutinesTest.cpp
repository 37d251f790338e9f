#include "text/TextRoutines.h"

#include "Oracle.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ZeroFilled;
using namespace textcipher;
using testsupport::Hex;

// What a call gave: "ok <hex of the result>", or the exception class and its
// message, so that tables can name either.
template <class F>
std::string Outcome(F call)
{
    try {
        return "ok " + Hex(call());
    } catch (const AESCipher::EAESError& e) {
        return std::string("EAESError ") + e.what();
    } catch (const platform::EReadError& e) {
        return std::string("EReadError ") + e.what();
    } catch (const platform::EConvertError& e) {
        return "EConvertError " + e.Message();
    }
}

// HexToBytesInPlace on a copy of hex, what it gave as a string.
std::string HexToBytesInPlaceResult(std::string hex)
{
    return hex.substr(0, HexToBytesInPlace(hex));
}

std::string DecryptOutcome(std::string_view hex, std::string_view keyText = "731")
{
    return Outcome([&] { return DecryptHexToText(hex, keyText); });
}

TEST(CipherKey, FirstSixteenBytesZeroFilled)
{
    struct Case {
        std::string keyText;
        const char* key;
    };
    const Case cases[] = {
        {"731", "37333100000000000000000000000000"},
        {"", "00000000000000000000000000000000"},
        {"0123456789abcdef", "30313233343536373839616263646566"},
        {"0123456789abcdefXYZ", "30313233343536373839616263646566"},
        {std::string("a\0b\xff", 4), "610062FF000000000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hex(MakeCipherKey(c.keyText)), c.key) << Hex(c.keyText);
}

// Length and header of the ciphertext text, and what decrypting it gives.
TEST(TextRoutines, FramingByLength)
{
    struct Case {
        std::size_t length;
        const char* header;
    };
    // clang-format off
    const Case cases[] = {{0, "00000000"}, {1, "01000000"}, {15, "0F000000"}, {16, "10000000"},
                          {17, "11000000"}, {300, "2C010000"}, {65536, "00000100"}};
    // clang-format on
    auto generator = testsupport::SeededGenerator();
    for (const auto& c : cases) {
        const std::string text = testsupport::RandomBytes(generator, c.length);
        const std::string hex = EncryptTextToHex(text, "731");
        EXPECT_EQ(hex.size(), 8 + 32 * ((c.length + 15) / 16)) << c.length;
        EXPECT_EQ(hex.substr(0, 8), c.header);
        EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_EQ(Hex(DecryptHexToText(hex, "731")), Hex(ZeroFilled(text))) << c.length;
    }
}

// Against an independent AES: the blocks of our ciphertext text are its ECB
// blocks for the zero-filled text under the zero-filled key text, and
// decrypt back.
TEST(TextRoutines, AgreesWithOracle)
{
    auto generator = testsupport::SeededGenerator();
    for (int trial = 0; trial < 2000; ++trial) {
        const std::string text = testsupport::RandomBytes(generator, generator() % 101);
        const std::string keyText = testsupport::RandomBytes(generator, generator() % 21);
        std::string key = keyText.substr(0, 16);
        key.resize(16, '\0');

        const std::string hex = EncryptTextToHex(text, keyText);
        const std::string blocks = oracle::EncryptECB(key, ZeroFilled(text));
        ASSERT_EQ(hex.substr(8), Hex(blocks)) << "text " << Hex(text) << " key text " << Hex(keyText);
        ASSERT_EQ(DecryptHexToText(hex, keyText), ZeroFilled(text))
            << "text " << Hex(text) << " key text " << Hex(keyText);
    }
}

TEST(TextRoutines, KeyTextsAgreeingInSixteenBytesAreOneKey)
{
    EXPECT_EQ(EncryptTextToHex("some text", "0123456789abcdef"),
              EncryptTextToHex("some text", "0123456789abcdef and more"));
    EXPECT_NE(EncryptTextToHex("some text", "0123456789abcdef"), EncryptTextToHex("some text", "0123456789abcdeF"));
}

TEST(TextRoutines, WrongKeyTextDecryptsToOtherBytes)
{
    const std::string text = "attack at dawn, not before";
    const std::string wrong = DecryptHexToText(EncryptTextToHex(text, "731"), "732");
    EXPECT_EQ(wrong.size(), ZeroFilled(text).size());
    EXPECT_NE(wrong, ZeroFilled(text));
}

TEST(HexTransport, BytesToHexWritesUppercasePairs)
{
    EXPECT_EQ(BytesToHex(""), "");
    EXPECT_EQ(BytesToHex(std::string("\x00\x0f\xf0\xff\xab\x5a", 6)), "000FF0FFAB5A");
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::string hex = BytesToHex(all);
    ASSERT_EQ(hex.size(), 512u);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(hex.substr(2 * b, 2), (std::string{"0123456789ABCDEF"[b >> 4], "0123456789ABCDEF"[b & 15]}));
}

TEST(HexTransport, HexToBytesReadsLeniently)
{
    struct Case {
        const char* hex;
        const char* bytes;
    };
    // clang-format off
    const Case cases[] = {{"", ""},           {"7", "07"},         {"ABC", "AB0C"},       {"abc", "AB0C"},
                          {"aBcDeF", "ABCDEF"}, {"00ff10", "00FF10"}, {"0123456789", "0123456789"}};
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(HexToBytes(c.hex)), c.bytes) << c.hex;
        EXPECT_EQ(Hex(HexToBytesInPlaceResult(c.hex)), c.bytes) << c.hex;
    }

    auto generator = testsupport::SeededGenerator();
    for (int trial = 0; trial < 1000; ++trial) {
        const std::string bytes = testsupport::RandomBytes(generator, generator() % 64);
        ASSERT_EQ(HexToBytes(BytesToHex(bytes)), bytes);
        ASSERT_EQ(HexToBytesInPlaceResult(BytesToHex(bytes)), bytes);
        std::string hex(2 * bytes.size(), '\0');
        BytesToHex(bytes, hex.data());
        ASSERT_EQ(hex, BytesToHex(bytes));
    }
}

TEST(HexTransport, HexToBytesNamesTheFirstBadPiece)
{
    struct Case {
        std::string hex;
        std::string piece;
    };
    const Case cases[] = {
        {"12G4", "0xG4"},
        {"12 34", "0x 3"},
        {"0x12", "0x0x"},
        {"$1", "0x$1"},
        {"+1", "0x+1"},
        {"-1", "0x-1"},
        {"12G", "0xG"},
        {"GGHH", "0xGG"},
        {"00\xC3\xA9", "0x\xC3\xA9"},
        {std::string("1\0", 2), std::string("0x1\0", 4)},
        // clang-format off
        {std::string("\0" "1", 2), std::string("0x\0" "1", 4)},
        // clang-format on
        {"Edit2", "0xit"},
    };
    for (const auto& c : cases) {
        const std::string failure = "EConvertError '" + c.piece + "' is not a valid integer value";
        EXPECT_EQ(Outcome([&] { return HexToBytes(c.hex); }), failure) << Hex(c.hex);
        EXPECT_EQ(Outcome([&] { return HexToBytesInPlaceResult(c.hex); }), failure) << Hex(c.hex);
    }
}

// Long texts are decoded a block at a time: pieces past the first block, a
// bad one among them, and a lone last digit there.
TEST(HexTransport, HexToBytesPastItsBlocks)
{
    auto generator = testsupport::SeededGenerator();
    for (std::size_t length : {8190u, 8191u, 8192u, 8193u, 8194u, 16385u, 100001u}) {
        SCOPED_TRACE(length);
        std::string hex = BytesToHex(testsupport::RandomBytes(generator, length / 2));
        if (length % 2 != 0)
            hex += "7";
        const std::string bytes = HexToBytes(hex);
        ASSERT_EQ(bytes.size(), (length + 1) / 2);
        EXPECT_EQ(BytesToHex(bytes.substr(0, length / 2)), hex.substr(0, length / 2 * 2));
        if (length % 2 != 0) {
            EXPECT_EQ(bytes.back(), '\x07');
        }
        EXPECT_TRUE(HexToBytesInPlaceResult(hex) == bytes);

        std::string bad = hex;
        bad[length - 1] = 'g';
        const std::string piece = length % 2 != 0 ? "g" : bad.substr(length - 2);
        for (const auto& outcome :
             {Outcome([&] { return HexToBytes(bad); }), Outcome([&] { return HexToBytesInPlaceResult(bad); })})
            EXPECT_EQ(outcome, "EConvertError '0x" + piece + "' is not a valid integer value");
    }
}

// The order of checks: digits first, then the header, then whole blocks.
// The header against the decrypted bytes: the one length in the last block
// that encryption writes as that header, counted modulo 2^32.
TEST(TextRoutines, TextLengthFromTheHeader)
{
    struct Case {
        const char* name;
        std::uint32_t header;
        std::uint64_t decrypted;
        std::optional<std::uint64_t> length;
    };
    constexpr std::uint64_t Wrap = std::uint64_t{1} << 32;
    // clang-format off
    const Case cases[] = {
        {"the empty text",                     0,          0,             0},
        {"a header without blocks",            5,          0,             std::nullopt},
        {"one byte",                           1,          16,            1},
        {"a whole block",                      16,         16,            16},
        {"no text in a block",                 0,          16,            std::nullopt},
        {"cut at a block",                     71,         32,            std::nullopt},
        {"a block too many",                   16,         32,            std::nullopt},
        {"the first byte of the last block",   17,         32,            17},
        {"not whole blocks",                   20,         20,            std::nullopt},
        {"past 2^32, as encryption wraps it",  5,          Wrap + 16,     Wrap + 5},
        {"exactly 2^32",                       0,          Wrap,          Wrap},
        {"2^32 less one",                      0xFFFFFFFF, Wrap,          Wrap - 1},
        {"a header past a block's reach",      0xFFFFFFF0, Wrap + 16,     std::nullopt},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(TextLength(c.header, c.decrypted), c.length) << c.name;
}

TEST(TextRoutines, DecryptFailures)
{
    const std::string valid = EncryptTextToHex("seventeen bytes!!", "731");
    ASSERT_EQ(valid.size(), 72u);
    struct Case {
        std::string hex;
        std::string outcome;
    };
    const Case cases[] = {
        {"", "EReadError Stream read error"},
        {"1", "EReadError Stream read error"},
        {"000000", "EReadError Stream read error"},
        {"0000000", "ok "},
        {"00000000", "ok "},
        {"DEADBEEF", "ok "},
        {"Edit2", "EConvertError '0xit' is not a valid integer value"},
        {"0xG", "EConvertError '0x0x' is not a valid integer value"},
        {"0000000000", "EAESError Invalid buffer size for decryption"},
        {"00000000" + valid.substr(8, 30), "EAESError Invalid buffer size for decryption"},
        {valid.substr(0, valid.size() - 2), "EAESError Invalid buffer size for decryption"},
        {valid.substr(0, valid.size() - 2) + "G", "EConvertError '0xG' is not a valid integer value"},
    };
    AESCipher::TKeySchedule128 decryption;
    AESCipher::ExpandDecryptionKey(MakeCipherKey("731"), decryption);
    for (const auto& c : cases) {
        EXPECT_EQ(DecryptOutcome(c.hex), c.outcome) << '"' << c.hex << '"';
        EXPECT_EQ(Outcome([&] { return DecryptHexToText(c.hex, decryption); }), c.outcome) << '"' << c.hex << '"';
    }
}

// Under schedules expanded beforehand, the same ciphertext texts and texts
// as under the key text.
TEST(TextRoutines, ScheduleOverloadsAgreeWithKeyTexts)
{
    auto generator = testsupport::SeededGenerator();
    for (int trial = 0; trial < 500; ++trial) {
        const std::string text = testsupport::RandomBytes(generator, generator() % 70);
        const std::string keyText = testsupport::RandomBytes(generator, generator() % 20);
        AESCipher::TKeySchedule128 encryption;
        AESCipher::TKeySchedule128 decryption;
        AESCipher::ExpandEncryptionKey(MakeCipherKey(keyText), encryption);
        AESCipher::ExpandDecryptionKey(MakeCipherKey(keyText), decryption);
        const std::string hex = EncryptTextToHex(text, keyText);
        ASSERT_EQ(EncryptTextToHex(text, encryption), hex) << Hex(text) << " " << Hex(keyText);
        ASSERT_EQ(DecryptHexToText(hex, decryption), ZeroFilled(text)) << Hex(text) << " " << Hex(keyText);
    }
}

TEST(TextRoutines, DecryptLeniency)
{
    const std::string text = "seventeen bytes!!";
    const std::string valid = EncryptTextToHex(text, "731");
    const std::string expected = ZeroFilled(text);

    // Any eight digits serve as the header.
    EXPECT_EQ(DecryptHexToText("FFFFFFFF" + valid.substr(8), "731"), expected);
    EXPECT_EQ(DecryptHexToText("00000000" + valid.substr(8), "731"), expected);

    // Lowercase digits read as uppercase ones.
    std::string lower = valid;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(DecryptHexToText(lower, "731"), expected);

    // Without its last character the lone digit becomes the last byte: the
    // run is still whole blocks, and the last one decrypts to other bytes.
    const std::string shortened = DecryptHexToText(valid.substr(0, valid.size() - 1), "731");
    ASSERT_EQ(shortened.size(), expected.size());
    EXPECT_EQ(shortened.substr(0, 16), expected.substr(0, 16));
    EXPECT_NE(shortened.substr(16), expected.substr(16));
}

}  // namespace
