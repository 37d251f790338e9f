#include "ProcessorX86.h"

#include <cpuid.h>

namespace AESCipher::paths {

std::span<const Candidate> Candidates()
{
    static const std::array<Candidate, 3> ranked = [] {
        unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
        if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0)
            ecx = 0;
        return RankX86(ecx);
    }();
    return ranked;
}

}  // namespace AESCipher::paths
