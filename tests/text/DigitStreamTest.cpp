// The digit stream as a stream routine's destination: whatever the pieces it
// is given, the digits it sends are those of all the bytes, in order, and go
// out while it is written, not only at the end.

#include "text/DigitStream.h"
#include "text/TextRoutines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace textcipher;

std::string Bytes(std::size_t n)
{
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>((i * 131 + 7) % 256);
    return bytes;
}

// Uppercase digits written the slow, obvious way.
std::string Digits(std::string_view bytes)
{
    std::string digits;
    for (const unsigned char byte : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", byte);
        digits += pair;
    }
    return digits;
}

TEST(DigitStream, SendsTheDigitsOfAllPiecesInOrder)
{
    struct Case {
        std::size_t total;
        std::size_t piece;
    };
    // Around the run it gathers, in pieces smaller, equal and larger.
    const Case cases[] = {{0, 1},       {1, 1},       {16, 16},     {2047, 16}, {2048, 16}, {2049, 16},
                          {2048, 2048}, {2049, 2048}, {5000, 4096}, {5000, 1},  {20000, 3}, {20000, 8192}};
    for (const Case& c : cases) {
        const std::string bytes = Bytes(c.total);
        std::string sent;
        TDigitStream stream([&sent](std::string_view digits) { sent += digits; });
        for (std::size_t at = 0; at < bytes.size(); at += c.piece) {
            const auto n = static_cast<std::int32_t>(std::min(c.piece, bytes.size() - at));
            EXPECT_EQ(stream.Write(bytes.data() + at, n), n);
        }
        EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(c.total));
        EXPECT_EQ(stream.Size(), static_cast<std::int64_t>(c.total));
        stream.Finish();
        EXPECT_EQ(sent, Digits(bytes)) << c.total << " in pieces of " << c.piece;
    }
}

TEST(DigitStream, SendsWhileWrittenNotOnlyAtTheEnd)
{
    const std::string bytes = Bytes(100000);
    std::size_t sentDigits = 0;
    TDigitStream stream([&sentDigits](std::string_view digits) { sentDigits += digits.size(); });
    stream.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    // What it still holds is less than one gathered run.
    EXPECT_GT(sentDigits, 2 * (bytes.size() - 4096));
}

TEST(DigitStream, CarriesTheStreamRoutineToTheCiphertextText)
{
    AESCipher::TKeySchedule128 schedule;
    AESCipher::ExpandEncryptionKey(MakeCipherKey("731"), schedule);
    for (const std::size_t length : {0, 1, 15, 16, 17, 1000, 5000}) {
        const std::string text = Bytes(length);
        platform::TStringStream source(text);
        std::string sent;
        TDigitStream digits([&sent](std::string_view d) { sent += d; });
        EncryptTextStream(source, schedule, digits);
        digits.Finish();
        EXPECT_EQ(sent, EncryptTextToHex(text, "731")) << length;
    }
}

}  // namespace
