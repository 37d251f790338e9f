#include "ProcessorX86.h"

#include <cpuid.h>

namespace AESCipher::paths {

std::span<const Candidate> Candidates()
{
    static const std::array<Candidate, 6> ranked = [] {
        unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
        if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0)
            ecx = 0;
        // XGETBV faults where the system has not enabled it.
        std::uint64_t xcr0 = 0;
        if (CpuidReportsXGETBV(ecx)) {
            std::uint32_t low = 0, high = 0;
            asm("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
            xcr0 = (std::uint64_t{high} << 32) | low;
        }
        return RankX86(ecx, xcr0);
    }();
    return ranked;
}

}  // namespace AESCipher::paths
