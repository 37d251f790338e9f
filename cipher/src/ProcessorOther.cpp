// A processor family without an implementation of its own in this unit, and
// the scalar WebAssembly module: the portable ones, the bitsliced path first.

#include "AESBlockPaths.h"

namespace AESCipher::paths {

std::span<const Candidate> Candidates()
{
    static constexpr std::array<Candidate, 2> ranked = WithPortableTail<0>({});
    return ranked;
}

}  // namespace AESCipher::paths
