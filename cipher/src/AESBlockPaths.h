#pragma once

// The implementations of the block routines and the choice between them.
// EncryptBlock and DecryptBlock run the one chosen for this processor; the
// tests and benchmarks reach each here.

#include "cipher/AESCipher.h"

#include <cstdint>

namespace AESCipher::paths {

using BlockRoutine = void (*)(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output);

struct BlockRoutines {
    const char* name;
    BlockRoutine encrypt;
    BlockRoutine decrypt;
};

// The one-table routines: portable, the path of record.
void EncryptBlockTables(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output);
void DecryptBlockTables(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output);

inline constexpr BlockRoutines TableRoutines{"tables", EncryptBlockTables, DecryptBlockTables};

// The routines on this processor's AES instructions, on the same schedules,
// or nullptr where it has none. One definition per processor family, chosen
// in CMake: AESBlockAESNI.cpp on x86-64, AESBlockPortable.cpp (always
// nullptr) elsewhere.
const BlockRoutines* HardwareRoutines();

// x86-64: whether ECX from CPUID leaf 1 reports the AES instructions (bit 25).
constexpr bool CpuidReportsAES(std::uint32_t leaf1Ecx)
{
    return (leaf1Ecx & (std::uint32_t{1} << 25)) != 0;
}

// HardwareRoutines where there are any, else TableRoutines; asked on first
// use, once per process.
const BlockRoutines& ActiveRoutines();

}  // namespace AESCipher::paths
