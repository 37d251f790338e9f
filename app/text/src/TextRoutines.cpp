#include "text/TextRoutines.h"

#include "HexTransport.h"

#include "platform/Conversions.h"
#include "platform/HugePages.h"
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

// The ciphertext of all of text: the header, then the blocks; under a
// TKey128 or an encryption schedule, whichever overload of the stream
// routine the caller has.
template <class Key>
void EncryptBytes(platform::TStream& text, const Key& key, platform::TStream& ciphertext)
{
    const auto length = static_cast<std::uint32_t>(text.Size());
    const std::uint8_t header[4] = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                                    static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
    ciphertext.WriteExact(header, 4);
    AESCipher::EncryptStreamECB(text, 0, key, ciphertext);
}

// Every decrypted byte of the ciphertext from its position: the header is
// skipped, the rest decrypted.
template <class Key>
void DecryptBytes(platform::TStream& ciphertext, const Key& key, platform::TStream& text)
{
    std::uint8_t header[4];
    ciphertext.ReadExact(header, 4);
    const std::int64_t remaining = ciphertext.Size() - ciphertext.Position();
    if (remaining > 0) {
        // Past 2^31 - 1 bytes the count cannot be expressed; the capped count
        // is odd, so such a text fails as not being whole blocks.
        const auto count =
            static_cast<std::int32_t>(std::min<std::int64_t>(remaining, std::numeric_limits<std::int32_t>::max()));
        AESCipher::DecryptStreamECB(ciphertext, count, key, text);
    }
}

template <class Key>
std::string Encrypt(std::string text, const Key& key)
{
    platform::TStringStream source(std::move(text));
    platform::TStringStream destination;
    // Room for the hex digits too, which replace the bytes in place.
    destination.Reserve(2 * (4 + (source.Size() + 15) / 16 * 16));
    EncryptBytes(source, key, destination);
    std::string hex = std::move(destination).DataString();
    const std::size_t n = hex.size();
    hex.resize(2 * n);
    hex::ExpandFast(hex.data(), n);
    return hex;
}

// The blocks are decrypted where they were decoded: the destination writes
// each one four bytes (the header) before where the source read it, so that
// no block is overwritten before it is read, and the text ends up at the
// front.
template <class Key>
std::string Decrypt(std::string_view hexText, const Key& key)
{
    std::string bytes = HexToBytes(hexText);
    platform::TSpanStream source(bytes);
    platform::TSpanStream destination(bytes);
    DecryptBytes(source, key, destination);
    bytes.resize(static_cast<std::size_t>(destination.Position()));
    return bytes;
}

// The (size + 1) / 2 bytes of hexText into out, which may be where hexText
// lies: each byte lands at or before its digits, once they are read.
void DecodeHex(std::string_view hexText, char* out)
{
    const std::size_t pairs = hexText.size() / 2;
    // Valid pairs a word at a time; DecodePiece takes a bad pair, and so
    // raises the conversion's failure for it, and the lone last digit.
    for (std::size_t i = hex::DecodePairsFast(hexText.substr(0, 2 * pairs), out); i < pairs; ++i)
        out[i] = DecodePiece(hexText.substr(2 * i, 2));
    if (hexText.size() % 2 != 0)
        out[pairs] = DecodePiece(hexText.substr(hexText.size() - 1));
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

void EncryptTextStream(platform::TStream& text, const AESCipher::TKeySchedule128& encryption,
                       platform::TStream& ciphertext)
{
    EncryptBytes(text, encryption, ciphertext);
}

void DecryptCiphertextStream(platform::TStream& ciphertext, const AESCipher::TKeySchedule128& decryption,
                             platform::TStream& text)
{
    DecryptBytes(ciphertext, decryption, text);
}

std::optional<std::uint64_t> TextLength(std::uint32_t header, std::uint64_t decrypted)
{
    if (decrypted == 0)
        return header == 0 ? std::optional<std::uint64_t>(0) : std::nullopt;
    // The text ends in the last block: 1 to 16 of its bytes are text. How far
    // the header falls short of the decrypted bytes, counted modulo 2^32 as
    // the header is.
    const auto shortfall = static_cast<std::uint32_t>(static_cast<std::uint32_t>(decrypted) - header);
    if (decrypted % 16 != 0 || shortfall > 15)
        return std::nullopt;
    return decrypted - shortfall;
}

std::string BytesToHex(std::string_view bytes)
{
    std::string hex(2 * bytes.size(), '\0');
    hex::EncodeFast(bytes, hex.data());
    return hex;
}

void BytesToHex(std::string_view bytes, char* out)
{
    hex::EncodeFast(bytes, out);
}

std::string HexToBytes(std::string_view hexText)
{
    std::string bytes;
    bytes.reserve((hexText.size() + 1) / 2);
    platform::AskForHugePages(bytes.data(), bytes.capacity());
    // A string cannot grow without writing what it grows by: the bytes are
    // made in a small block and appended, so that the string's memory is
    // written once, with them, instead of with zeros first.
    std::array<char, 4096> block;
    for (std::size_t at = 0; at < hexText.size(); at += 2 * block.size()) {
        const std::string_view digits = hexText.substr(at, 2 * block.size());
        DecodeHex(digits, block.data());
        bytes.append(block.data(), (digits.size() + 1) / 2);
    }
    return bytes;
}

std::size_t HexToBytesInPlace(std::span<char> hexText)
{
    DecodeHex(std::string_view(hexText.data(), hexText.size()), hexText.data());
    return (hexText.size() + 1) / 2;
}

}  // namespace textcipher
