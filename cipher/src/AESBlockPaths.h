#pragma once

// The implementations of the key expansion and the block routines, and the
// choice between them. The public routines run the one chosen for this
// processor; the tests and benchmarks reach each here.

#include "cipher/AESCipher.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

namespace AESCipher::paths {

using KeyExpansion = void (*)(const TKey128& key, TKeySchedule128& schedule);
using BlockRoutine = void (*)(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output);

// Round keys in a form of a path's own, made from a schedule once for many
// blocks; room for the largest, the bitsliced path's eleven round keys of
// eight 64-bit words. Each path asserts that its keys fit.
struct alignas(16) TPathKeys {
    std::array<std::uint8_t, 704> bytes;
};

// The round keys of a path that takes them as a schedule's bytes, as the AES
// instructions do on a little-endian processor: a copy of either schedule.
static_assert(sizeof(TPathKeys::bytes) >= sizeof(TKeySchedule128));
inline void CopySchedule(const TKeySchedule128& schedule, TPathKeys& keys)
{
    std::memcpy(keys.bytes.data(), schedule.data(), sizeof(TKeySchedule128));
}

using KeyPreparation = void (*)(const TKeySchedule128& schedule, TPathKeys& keys);
using PreparedBlockRoutine = void (*)(const TBlock128& input, const TPathKeys& keys, TBlock128& output);

// Blocks taken side by side: a block alone waits on each step of each round
// in turn, four give the core independent work to overlap.
inline constexpr int GroupBlocks = 4;
using TBlockGroup = std::array<TBlock128, GroupBlocks>;
using PreparedGroupRoutine = void (*)(const TBlockGroup& input, const TPathKeys& keys, TBlockGroup& output);

// The AES instructions' paths take eight: a round's instruction takes some
// four cycles and the core starts two a cycle, so four leave it half idle.
inline constexpr int WideGroupBlocks = 8;
using TWideGroup = std::array<TBlock128, WideGroupBlocks>;
using PreparedWideRoutine = void (*)(const TWideGroup& input, const TPathKeys& keys, TWideGroup& output);

struct OwnKeyRoutines {
    KeyPreparation prepareEncryption;  // from an encryption schedule
    KeyPreparation prepareDecryption;  // from a decryption schedule
    PreparedBlockRoutine encrypt;
    PreparedBlockRoutine decrypt;
    // The same on a group of blocks, each as the routine of one gives it.
    PreparedGroupRoutine encryptGroup;
    PreparedGroupRoutine decryptGroup;
    // The same on eight, where the path has them; a stream takes these
    // first, then a group of four, then blocks.
    PreparedWideRoutine encryptWide = nullptr;
    PreparedWideRoutine decryptWide = nullptr;
};

struct BlockRoutines {
    const char* name;
    // Whether the block routines are: no branch and no memory address
    // depends on the key or the data. Every key expansion is.
    bool constantTime;
    // ExpandEncryptionKey: the same words on every path.
    KeyExpansion expand;
    // EncryptBlock and DecryptBlock, on the schedules as they are.
    BlockRoutine encrypt;
    BlockRoutine decrypt;
    // For many blocks under one schedule, in groups; nullptr where the path
    // goes block by block on the schedule itself.
    const OwnKeyRoutines* own;
};

// The one-table block routines: portable, the path of record.
void EncryptBlockTables(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output);
void DecryptBlockTables(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output);

// The portable key expansion: its 40 S-box bytes computed by a circuit of
// logic operations, so no lookup is indexed by the key.
void ExpandKeyPortable(const TKey128& key, TKeySchedule128& schedule);

inline constexpr BlockRoutines TableRoutines{"tables",           false,  ExpandKeyPortable, EncryptBlockTables,
                                             DecryptBlockTables, nullptr};

// The bitsliced routines, portable and constant-time (AESBlockBitsliced.cpp).
extern const BlockRoutines BitslicedRoutines;

// An implementation built for this processor family, and whether this
// processor can run it.
struct Candidate {
    const BlockRoutines* routines;
    bool runnable;
};

// Every implementation built for this processor family, best first, the
// portable ones last and always runnable: the bitsliced path, then the
// tables, which so run nowhere by choice. One definition per family, chosen in
// CMake (ProcessorX86.cpp, ProcessorARM64.cpp, ProcessorWasmSIMD.cpp,
// ProcessorOther.cpp), where its processor's features are asked.
std::span<const Candidate> Candidates();

// A family's own implementations, best first, and the portable ones after
// them: the end of every family's list, written here once.
template <std::size_t N>
constexpr std::array<Candidate, N + 2> WithPortableTail(const std::array<Candidate, N>& own)
{
    std::array<Candidate, N + 2> ranked{};
    for (std::size_t i = 0; i < N; ++i)
        ranked[i] = own[i];
    ranked[N] = {&BitslicedRoutines, true};
    ranked[N + 1] = {&TableRoutines, true};
    return ranked;
}

// The choice among ranked candidates: the first runnable one. The last,
// the tables, always is.
constexpr const BlockRoutines& FirstRunnable(std::span<const Candidate> ranked)
{
    for (const Candidate& candidate : ranked)
        if (candidate.runnable)
            return *candidate.routines;
    return *ranked.back().routines;
}

// FirstRunnable of Candidates(); asked on first use, once per process.
const BlockRoutines& ActiveRoutines();

// EncryptStreamECB and DecryptStreamECB on a schedule, on the given path;
// the public ones run the active path.
void EncryptStreamECB(const BlockRoutines& path, platform::TStream& source, std::int32_t count,
                      const TKeySchedule128& schedule, platform::TStream& destination);
void DecryptStreamECB(const BlockRoutines& path, platform::TStream& source, std::int32_t count,
                      const TKeySchedule128& schedule, platform::TStream& destination);

}  // namespace AESCipher::paths
