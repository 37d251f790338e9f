#include "cipher/AESCipher.h"

#include "AESBitslicedSBox.h"
#include "AESBlockPaths.h"
#include "AESTables.h"
#include "AESWords.h"

#include <bit>

namespace AESCipher {

namespace {

// Doubles each of the four bytes of v in GF(2^8) at once: the first mask stops
// a top bit carrying into the next byte, and (hi - hi >> 7) turns each 0x80 of
// hi into 0x7F without borrowing, so 0x1B lands in exactly the bytes that
// overflowed.
constexpr std::uint32_t PackedDouble(std::uint32_t v)
{
    const std::uint32_t hi = v & 0x80808080u;
    return ((v & 0x7F7F7F7Fu) << 1) ^ ((hi - (hi >> 7)) & 0x1B1B1B1Bu);
}

constexpr std::uint32_t InvMixColumn(std::uint32_t w)
{
    const std::uint32_t f2 = PackedDouble(w);
    const std::uint32_t f4 = PackedDouble(f2);
    const std::uint32_t f8 = PackedDouble(f4);
    const std::uint32_t f9 = w ^ f8;
    const std::uint32_t f11 = f9 ^ f2;
    const std::uint32_t f13 = f9 ^ f4;
    const std::uint32_t f14 = f8 ^ f4 ^ f2;
    return f14 ^ std::rotl(f11, 24) ^ std::rotl(f13, 16) ^ std::rotl(f9, 8);
}

}  // namespace

void paths::ExpandKeyPortable(const TKey128& key, TKeySchedule128& schedule)
{
    for (int c = 0; c < 4; ++c)
        schedule[c] = words::Load(key.data() + 4 * c);
    for (int j = 1; j <= 10; ++j) {
        const int i = 4 * j;
        const std::uint32_t u = bitsliced::SubWord(std::rotl(schedule[i - 1], 24));
        schedule[i] = schedule[i - 4] ^ u ^ RoundConstants[j - 1];
        schedule[i + 1] = schedule[i - 3] ^ schedule[i];
        schedule[i + 2] = schedule[i - 2] ^ schedule[i + 1];
        schedule[i + 3] = schedule[i - 1] ^ schedule[i + 2];
    }
}

void ExpandEncryptionKey(const TKey128& key, TKeySchedule128& schedule)
{
    paths::ActiveRoutines().expand(key, schedule);
}

void ConvertToDecryptionKey(TKeySchedule128& schedule)
{
    for (int i = 4; i < 40; ++i)
        schedule[i] = InvMixColumn(schedule[i]);
}

void ExpandDecryptionKey(const TKey128& key, TKeySchedule128& schedule)
{
    ExpandEncryptionKey(key, schedule);
    ConvertToDecryptionKey(schedule);
}

}  // namespace AESCipher
