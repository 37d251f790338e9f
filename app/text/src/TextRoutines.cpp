#include "text/TextRoutines.h"

#include "HexTransport.h"

#include "platform/Conversions.h"
#include "platform/Stream.h"
#include "platform/Wipe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace textcipher {

namespace {

// Decodes one piece of one or two characters. A piece with a bad character
// goes through the general conversion, so that its failure and message are
// exactly those of converting "0x" + piece to an integer.
char DecodePiece(std::string_view piece)
{
    char byte = 0;
    if (piece.size() == 2 && hex::DecodePairsPlain(piece, &byte) == 1)
        return byte;
    return static_cast<char>(platform::StrToInt("0x" + std::string(piece)));
}

}  // namespace

AESCipher::TKey128 MakeCipherKey(std::string_view keyText)
{
    AESCipher::TKey128 key{};
    std::copy_n(keyText.begin(), std::min(keyText.size(), key.size()), key.begin());
    return key;
}

namespace {

// EncryptTextToHex under a TKey128 or an encryption schedule, whichever
// overload of the stream routine the caller has.
template <class Key>
std::string Encrypt(std::string text, const Key& key)
{
    platform::TStringStream source(std::move(text));
    platform::TStringStream destination;
    // Room for the hex digits too, which replace the bytes in place.
    destination.Reserve(2 * (4 + (source.Size() + 15) / 16 * 16));
    const auto length = static_cast<std::uint32_t>(source.Size());
    const std::uint8_t header[4] = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                                    static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
    destination.WriteExact(header, 4);
    AESCipher::EncryptStreamECB(source, 0, key, destination);
    std::string hex = std::move(destination).DataString();
    const std::size_t n = hex.size();
    hex.resize(2 * n);
    hex::ExpandFast(hex.data(), n);
    return hex;
}

// DecryptHexToText under a TKey128 or a decryption schedule.
template <class Key>
std::string Decrypt(std::string_view hexText, const Key& key)
{
    platform::TStringStream source(HexToBytes(hexText));
    platform::TStringStream destination;
    std::uint8_t header[4];
    source.ReadExact(header, 4);
    const std::int64_t remaining = source.Size() - source.Position();
    if (remaining > 0) {
        destination.Reserve(remaining);
        // Past 2^31 - 1 bytes the count cannot be expressed; the capped count
        // is odd, so such a text fails as not being whole blocks.
        const auto count =
            static_cast<std::int32_t>(std::min<std::int64_t>(remaining, std::numeric_limits<std::int32_t>::max()));
        AESCipher::DecryptStreamECB(source, count, key, destination);
    }
    return std::move(destination).DataString();
}

}  // namespace

std::string EncryptTextToHex(std::string text, std::string_view keyText)
{
    const platform::Wiped<AESCipher::TKey128> key(MakeCipherKey(keyText));
    return Encrypt(std::move(text), key.value);
}

std::string EncryptTextToHex(std::string text, const AESCipher::TKeySchedule128& encryption)
{
    return Encrypt(std::move(text), encryption);
}

std::string DecryptHexToText(std::string_view hexText, std::string_view keyText)
{
    const platform::Wiped<AESCipher::TKey128> key(MakeCipherKey(keyText));
    return Decrypt(hexText, key.value);
}

std::string DecryptHexToText(std::string_view hexText, const AESCipher::TKeySchedule128& decryption)
{
    return Decrypt(hexText, decryption);
}

std::string BytesToHex(std::string_view bytes)
{
    std::string hex(2 * bytes.size(), '\0');
    hex::EncodeFast(bytes, hex.data());
    return hex;
}

std::string HexToBytes(std::string_view hexText)
{
    std::string bytes((hexText.size() + 1) / 2, '\0');
    const std::size_t pairs = hexText.size() / 2;
    // Valid pairs a word at a time; DecodePiece takes a bad pair, and so
    // raises the conversion's failure for it, and the lone last digit.
    for (std::size_t i = hex::DecodePairsFast(hexText.substr(0, 2 * pairs), bytes.data()); i < pairs; ++i)
        bytes[i] = DecodePiece(hexText.substr(2 * i, 2));
    if (hexText.size() % 2 != 0)
        bytes.back() = DecodePiece(hexText.substr(hexText.size() - 1));
    return bytes;
}

}  // namespace textcipher
