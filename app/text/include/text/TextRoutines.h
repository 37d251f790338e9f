#pragma once

// Turning a text into its hexadecimal ciphertext text and back. Texts, key
// texts and results are byte strings: any byte 0-255, zeros included.
//
// Ciphertext: the text's length as 4 bytes, least significant first, then
// the text in AES-128 ECB blocks, the last one filled up with zero bytes.
// Ciphertext text: each ciphertext byte as two uppercase hexadecimal digits.

#include "cipher/AESCipher.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

namespace textcipher {

// The cipher key of a key text: its first 16 bytes, zero-filled up to 16.
AESCipher::TKey128 MakeCipherKey(std::string_view keyText);

// Whether MakeCipherKey leaves bytes of keyText out, and what a user is told
// then, since those bytes make no difference.
constexpr bool IsKeyTextCut(std::string_view keyText)
{
    return keyText.size() > std::tuple_size_v<AESCipher::TKey128>;
}
inline constexpr std::string_view KeyTextCutMessage = "only the first 16 bytes of the key text are used";

// The ciphertext text of text under keyText: 8 + 32 * ceil(n / 16) digits
// for a text of n bytes.
std::string EncryptTextToHex(std::string text, std::string_view keyText);

// Every decrypted byte of a ciphertext text: the text followed by the zero
// bytes that filled its last block. The header's value is skipped, not used.
// Raises EConvertError for a bad digit (see HexToBytes), EReadError
// "Stream read error" when fewer than 4 bytes arrive, and EAESError
// "Invalid buffer size for decryption" when the bytes after the header are
// not whole blocks, in that order of checks.
std::string DecryptHexToText(std::string_view hexText, std::string_view keyText);

// The same two routines under schedules expanded beforehand from
// MakeCipherKey(keyText) (ExpandEncryptionKey, ExpandDecryptionKey), for a
// caller that runs many texts under one key text.
std::string EncryptTextToHex(std::string text, const AESCipher::TKeySchedule128& encryption);
std::string DecryptHexToText(std::string_view hexText, const AESCipher::TKeySchedule128& decryption);

// The two routines' steps on the bytes, for a caller that takes the text or
// the ciphertext from a stream of its own and gives the result to one, piece
// by piece, instead of holding either whole. EncryptTextStream writes the
// ciphertext (header, then blocks) of all of text, rewound; the hex transport
// is the caller's. DecryptCiphertextStream writes every decrypted byte of the
// ciphertext from its position, raising DecryptHexToText's failures after
// the digits ("Stream read error", then "Invalid buffer size for
// decryption") before anything is written.
void EncryptTextStream(platform::TStream& text, const AESCipher::TKeySchedule128& encryption,
                       platform::TStream& ciphertext);
void DecryptCiphertextStream(platform::TStream& ciphertext, const AESCipher::TKeySchedule128& decryption,
                             platform::TStream& text);

// The length of the text behind a header and the decrypted bytes after it:
// the one length that encryption writes as that header (its value modulo
// 2^32) and fills up to that many bytes. None where no length does: a
// ciphertext cut short or damaged, or decrypted under another key text.
std::optional<std::uint64_t> TextLength(std::uint32_t header, std::uint64_t decrypted);

// Two uppercase hexadecimal digits per byte.
std::string BytesToHex(std::string_view bytes);

// One byte per pair of hexadecimal digits (either case); a lone last digit
// gives one byte of its value. The first pair (or lone digit) holding any
// other character raises EConvertError "'0x<piece>' is not a valid integer
// value".
std::string HexToBytes(std::string_view hexText);

// The same two transports in memory of the caller's, for one who makes or
// reads a ciphertext text piece by piece. BytesToHex writes to out, which
// has room for 2 * bytes.size() digits. HexToBytesInPlace puts the bytes
// where the digits lie, at the front of hexText, and returns how many
// ((size + 1) / 2); it raises as HexToBytes, having changed hexText up to
// the bad piece.
void BytesToHex(std::string_view bytes, char* out);
std::size_t HexToBytesInPlace(std::span<char> hexText);

}  // namespace textcipher
