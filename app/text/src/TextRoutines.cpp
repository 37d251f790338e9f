#include "text/TextRoutines.h"

#include "platform/Conversions.h"
#include "platform/Stream.h"
#include "platform/Wipe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace textcipher {

namespace {

constexpr std::array<std::int8_t, 256> MakeNibbleTable()
{
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        table[c] = static_cast<std::int8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c)
        table[c] = static_cast<std::int8_t>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c)
        table[c] = static_cast<std::int8_t>(c - 'a' + 10);
    return table;
}

constexpr std::array<std::int8_t, 256> NibbleValues = MakeNibbleTable();

constexpr char HexDigits[] = "0123456789ABCDEF";

// BytesToHex in the string's own storage: it grows to twice its length and
// is filled from the back, so no byte is overwritten before it is read.
void ExpandToHex(std::string& bytes)
{
    const std::size_t n = bytes.size();
    bytes.resize(2 * n);
    for (std::size_t i = n; i-- > 0;) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        bytes[2 * i] = HexDigits[byte >> 4];
        bytes[2 * i + 1] = HexDigits[byte & 0xF];
    }
}

int Nibble(char c)
{
    return NibbleValues[static_cast<unsigned char>(c)];
}

// Decodes one piece of one or two characters. A piece with a bad character
// goes through the general conversion, so that its failure and message are
// exactly those of converting "0x" + piece to an integer.
char DecodePiece(std::string_view piece)
{
    int value = 0;
    for (const char c : piece) {
        const int nibble = Nibble(c);
        if (nibble < 0)
            return static_cast<char>(platform::StrToInt("0x" + std::string(piece)));
        value = value << 4 | nibble;
    }
    return static_cast<char>(value);
}

}  // namespace

AESCipher::TKey128 MakeCipherKey(std::string_view keyText)
{
    AESCipher::TKey128 key{};
    std::copy_n(keyText.begin(), std::min(keyText.size(), key.size()), key.begin());
    return key;
}

std::string EncryptTextToHex(std::string text, std::string_view keyText)
{
    platform::TStringStream source(std::move(text));
    platform::TStringStream destination;
    // Room for the hex digits too, which replace the bytes in place.
    destination.Reserve(2 * (4 + (source.Size() + 15) / 16 * 16));
    const auto length = static_cast<std::uint32_t>(source.Size());
    const std::uint8_t header[4] = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                                    static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
    destination.WriteExact(header, 4);
    const platform::Wiped<AESCipher::TKey128> key(MakeCipherKey(keyText));
    AESCipher::EncryptStreamECB(source, 0, key.value, destination);
    std::string hex = std::move(destination).DataString();
    ExpandToHex(hex);
    return hex;
}

std::string DecryptHexToText(std::string_view hexText, std::string_view keyText)
{
    platform::TStringStream source(HexToBytes(hexText));
    platform::TStringStream destination;
    std::uint8_t header[4];
    source.ReadExact(header, 4);
    const platform::Wiped<AESCipher::TKey128> key(MakeCipherKey(keyText));
    const std::int64_t remaining = source.Size() - source.Position();
    if (remaining > 0) {
        destination.Reserve(remaining);
        // Past 2^31 - 1 bytes the count cannot be expressed; the capped count
        // is odd, so such a text fails as not being whole blocks.
        const auto count =
            static_cast<std::int32_t>(std::min<std::int64_t>(remaining, std::numeric_limits<std::int32_t>::max()));
        AESCipher::DecryptStreamECB(source, count, key.value, destination);
    }
    return std::move(destination).DataString();
}

std::string BytesToHex(std::string_view bytes)
{
    std::string hex(2 * bytes.size(), '\0');
    char* out = hex.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = HexDigits[byte >> 4];
        *out++ = HexDigits[byte & 0xF];
    }
    return hex;
}

std::string HexToBytes(std::string_view hexText)
{
    std::string bytes((hexText.size() + 1) / 2, '\0');
    const std::size_t pairs = hexText.size() / 2;
    // Whole pairs straight from the table; DecodePiece takes a bad pair and
    // the lone last digit.
    for (std::size_t i = 0; i < pairs; ++i) {
        const int high = Nibble(hexText[2 * i]);
        const int low = Nibble(hexText[2 * i + 1]);
        bytes[i] = high >= 0 && low >= 0 ? static_cast<char>(high << 4 | low) : DecodePiece(hexText.substr(2 * i, 2));
    }
    if (hexText.size() % 2 != 0)
        bytes.back() = DecodePiece(hexText.substr(hexText.size() - 1));
    return bytes;
}

}  // namespace textcipher
