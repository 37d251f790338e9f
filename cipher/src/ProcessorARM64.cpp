#include "ProcessorARM64.h"

#include <sys/auxv.h>

namespace AESCipher::paths {

std::span<const Candidate> Candidates()
{
    static const std::array<Candidate, 4> ranked = RankARM64(getauxval(AT_HWCAP));
    return ranked;
}

}  // namespace AESCipher::paths
