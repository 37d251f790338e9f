#pragma once

// AES-128 (FIPS-197) on one 16-byte block at a time, its key schedules, and
// ECB encryption and decryption from one byte stream into another.

#include "platform/Exceptions.h"
#include "platform/Stream.h"

#include <array>
#include <cstdint>

namespace AESCipher {

// The cipher key in FIPS-197 byte order.
using TKey128 = std::array<std::uint8_t, 16>;
// One plaintext or ciphertext block; read as four little-endian words it is
// the four state columns.
using TBlock128 = std::array<std::uint8_t, 16>;
// Eleven round keys of four words: words 4r ... 4r+3 are round key r. Holds an
// encryption or a decryption schedule; nothing in it tells which.
using TKeySchedule128 = std::array<std::uint32_t, 44>;

// Raised only when what a decryption takes is not a whole number of blocks.
class EAESError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// The unit's own message strings, used unchanged. The two stream messages read
// like the platform's but are kept apart from them, so that neither moves
// when the other does. A short transfer raises the base class EStreamError in
// either direction: the message alone tells a read from a write.
inline constexpr const char* InvalidBufferSizeMessage = "Invalid buffer size for decryption";
inline constexpr const char* StreamReadErrorMessage = "Stream read error";
inline constexpr const char* StreamWriteErrorMessage = "Stream write error";

// Writes all 44 words of the encryption schedule: word i is FIPS-197's w[i]
// as a little-endian word.
void ExpandEncryptionKey(const TKey128& key, TKeySchedule128& schedule);

// Turns a freshly expanded encryption schedule into the decryption schedule
// of the equivalent inverse cipher, in place: round keys 1 ... 9 get
// InvMixColumns applied. Applying it twice gives a wrong schedule.
void ConvertToDecryptionKey(TKeySchedule128& schedule);

// ExpandEncryptionKey followed by ConvertToDecryptionKey.
void ExpandDecryptionKey(const TKey128& key, TKeySchedule128& schedule);

// output = AES-128 encryption of input under an encryption schedule. input
// and output may be the same block.
void EncryptBlock(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output);

// output = AES-128 decryption of input under a decryption schedule. input and
// output may be the same block.
void DecryptBlock(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output);

// Both block routines run the best implementation this processor has
// (README, "Processors and paths"); all but the portable table routines,
// which index tables by secret bytes and run only where asked for by name,
// are constant-time. Which one it runs, by the name --version prints.
const char* BlockImplementation();

// Encrypts count bytes of source, from its position, into destination at its
// position, 16 at a time, the last block filled up with zeros. A count of 0
// means the whole source: it is rewound first. A larger count than what
// remains takes what remains; a negative count, or a source positioned at or
// beyond its end, takes nothing. Sources of any 64-bit size are handled.
// One Read and one Write per block; a short Read or Write raises EStreamError
// and leaves behind what was moved so far.
void EncryptStreamECB(platform::TStream& source, std::int32_t count, const TKey128& key,
                      platform::TStream& destination);
void EncryptStreamECB(platform::TStream& source, std::int32_t count, const TKeySchedule128& schedule,
                      platform::TStream& destination);

// Decrypts count bytes of source into destination, taking what the count
// rule of EncryptStreamECB takes. When that is not a whole number of blocks,
// EAESError is raised before anything is read or written (a count of 0 has
// rewound the source by then). The count is tried after it is cut to what
// remains: a count above what remains raises nothing where what remains is
// whole blocks (100 with 32 left decrypts 32), and raises where it is not,
// however many blocks the count is (32 with 20 left). Taking nothing raises
// nothing. Nothing is removed from the result.
void DecryptStreamECB(platform::TStream& source, std::int32_t count, const TKey128& key,
                      platform::TStream& destination);
void DecryptStreamECB(platform::TStream& source, std::int32_t count, const TKeySchedule128& schedule,
                      platform::TStream& destination);

}  // namespace AESCipher
