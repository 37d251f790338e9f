// The SIMD module: it only runs where the engine validated SIMD, so the
// vector path is always runnable in it.

#include "ProcessorWasm.h"

namespace AESCipher::paths {

std::span<const Candidate> Candidates()
{
    static constexpr std::array<Candidate, 3> ranked = WithPortableTail<1>({{{&VectorWasmRoutines, true}}});
    return ranked;
}

}  // namespace AESCipher::paths
