#pragma once

// The two implementations of the block routines and the choice between
// them. EncryptBlock and DecryptBlock run the one chosen for this processor;
// the tests and benchmarks reach each by name here.

#include "cipher/AESCipher.h"

#include <cstdint>

namespace AESCipher::paths {

using BlockRoutine = void (*)(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output);

enum class BlockPath { Tables, AESNI };

struct BlockRoutines {
    BlockPath path;
    const char* name;
    BlockRoutine encrypt;
    BlockRoutine decrypt;
};

// The one-table routines: portable, the path of record.
void EncryptBlockTables(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output);
void DecryptBlockTables(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output);

// The processor's AES instructions, on the same schedules. Only for a
// processor that has them: one whose active path (ActiveRoutines) is AESNI.
void EncryptBlockAESNI(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output);
void DecryptBlockAESNI(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output);

// Bit 25 of ECX from CPUID leaf 1: the AES instructions.
inline constexpr std::uint32_t CpuidAESBit = 1u << 25;

// What CPUID leaf 1 puts in ECX on this processor; 0 where there is no CPUID.
std::uint32_t ProcessorCpuidLeaf1Ecx();

// The path for a processor whose CPUID leaf 1 reports ecx.
constexpr BlockPath ChooseBlockPath(std::uint32_t ecx)
{
    return (ecx & CpuidAESBit) != 0 ? BlockPath::AESNI : BlockPath::Tables;
}

BlockRoutines RoutinesOf(BlockPath path);

// The routines of this processor's path, chosen on first use, once per
// process.
const BlockRoutines& ActiveRoutines();

}  // namespace AESCipher::paths
