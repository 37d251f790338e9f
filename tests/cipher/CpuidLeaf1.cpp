// Prints ECX of CPUID leaf 1, then EBX and ECX of leaf 7 (zero where the
// processor has no leaf 7), as this processor, or the emulator it runs
// under, reports them: what RankX86 chooses from.

#include <cpuid.h>

#include <cstdio>

int main()
{
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0)
        return 1;
    const unsigned int leaf1Ecx = ecx;
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0)
        ebx = ecx = 0;
    std::printf("0x%08X 0x%08X 0x%08X\n", leaf1Ecx, ebx, ecx);
    return 0;
}
