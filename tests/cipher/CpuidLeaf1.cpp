// Prints ECX of CPUID leaf 1 as this processor, or the emulator it runs
// under, reports it: what RankX86 chooses from.

#include <cpuid.h>

#include <cstdio>

int main()
{
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0)
        return 1;
    std::printf("0x%08X\n", ecx);
    return 0;
}
