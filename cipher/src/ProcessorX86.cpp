#include "ProcessorX86.h"

#include <cpuid.h>

namespace AESCipher::paths {

std::span<const Candidate> Candidates()
{
    static const std::array<Candidate, 7> ranked = [] {
        TCpuidRows rows{};
        unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
        if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0)
            rows.leaf1Ecx = ecx;
        // Zero where the processor's highest leaf is below 7.
        if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) != 0) {
            rows.leaf7Ebx = ebx;
            rows.leaf7Ecx = ecx;
        }
        // XGETBV faults where the system has not enabled it.
        if (CpuidReportsXGETBV(rows.leaf1Ecx)) {
            std::uint32_t low = 0, high = 0;
            asm("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
            rows.xcr0 = (std::uint64_t{high} << 32) | low;
        }
        return RankX86(rows);
    }();
    return ranked;
}

}  // namespace AESCipher::paths
