/*
 * Detects AVX, then sets, clears and tests bits 128 to 255 of ymm0 to ymm15 with hand-written
 * instructions. HasUpperHalves must have returned true before the others run, as they execute AVX
 * instructions unconditionally. Those three are naked functions, without prologue or epilogue, so
 * each assembly text has to return by itself.
 */
#include "UpperHalves.h"

namespace testsupport {

bool HasUpperHalves()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}

// All in assembly, so that the compiler puts no VZEROUPPER before the
// return. Only xmm0 changes below its upper half: the lower halves of xmm6
// to xmm15 belong to the caller on Windows.
[[gnu::naked]] void SetUpperHalves()
{
    // Comparing xmm0 with itself gives all ones, which vinsertf128 then copies into each upper
    // half. The comparison clears the upper half of ymm0, so ymm0 needs an insert too.
    asm("vpcmpeqb %xmm0, %xmm0, %xmm0\n\t"
        "vinsertf128 $1, %xmm0, %ymm1, %ymm1\n\tvinsertf128 $1, %xmm0, %ymm2, %ymm2\n\t"
        "vinsertf128 $1, %xmm0, %ymm3, %ymm3\n\tvinsertf128 $1, %xmm0, %ymm4, %ymm4\n\t"
        "vinsertf128 $1, %xmm0, %ymm5, %ymm5\n\tvinsertf128 $1, %xmm0, %ymm6, %ymm6\n\t"
        "vinsertf128 $1, %xmm0, %ymm7, %ymm7\n\tvinsertf128 $1, %xmm0, %ymm8, %ymm8\n\t"
        "vinsertf128 $1, %xmm0, %ymm9, %ymm9\n\tvinsertf128 $1, %xmm0, %ymm10, %ymm10\n\t"
        "vinsertf128 $1, %xmm0, %ymm11, %ymm11\n\tvinsertf128 $1, %xmm0, %ymm12, %ymm12\n\t"
        "vinsertf128 $1, %xmm0, %ymm13, %ymm13\n\tvinsertf128 $1, %xmm0, %ymm14, %ymm14\n\t"
        "vinsertf128 $1, %xmm0, %ymm15, %ymm15\n\tvinsertf128 $1, %xmm0, %ymm0, %ymm0\n\t"
        "ret");
}

[[gnu::naked]] void ClearUpperHalves()
{
    asm("vzeroupper\n\tret");
}

// The upper halves ORed together in xmm0, by way of xmm1.
[[gnu::naked]] bool AnyUpperHalfSet()
{
    // The upper half of ymm0 is taken first, because writing xmm0 clears it. xorl comes before
    // vptest since it changes the flags that setnz reads. The closing vzeroupper clears what was
    // tested, so a second call in a row returns false.
    asm("vextractf128 $1, %ymm0, %xmm0\n\t"
        "vextractf128 $1, %ymm1, %xmm1\n\tvpor %xmm1, %xmm0, %xmm0\n\t"
        "vextractf128 $1, %ymm2, %xmm1\n\tvpor %xmm1, %xmm0, %xmm0\n\t"
        "vextractf128 $1, %ymm3, %xmm1\n\tvpor %xmm1, %xmm0, %xmm0\n\t"
        "vextractf128 $1, %ymm4, %xmm1\n\tvpor %xmm1, %xmm0, %xmm0\n\t"
        "vextractf128 $1, %ymm5, %xmm1\n\tvpor %xmm1, %xmm0, %xmm0\n\t"
        "vextractf128 $1, %ymm6, %xmm1\n\tvpor %xmm1, %xmm0, %xmm0\n\t"
        "vextractf128 $1, %ymm7, %xmm1\n\tvpor %xmm1, %xmm0, %xmm0\n\t"
        "vextractf128 $1, %ymm8, %xmm1\n\tvpor %xmm1, %xmm0, %xmm0\n\t"
        "vextractf128 $1, %ymm9, %xmm1\n\tvpor %xmm1, %xmm0, %xmm0\n\t"
        "vextractf128 $1, %ymm10, %xmm1\n\tvpor %xmm1, %xmm0, %xmm0\n\t"
        "vextractf128 $1, %ymm11, %xmm1\n\tvpor %xmm1, %xmm0, %xmm0\n\t"
        "vextractf128 $1, %ymm12, %xmm1\n\tvpor %xmm1, %xmm0, %xmm0\n\t"
        "vextractf128 $1, %ymm13, %xmm1\n\tvpor %xmm1, %xmm0, %xmm0\n\t"
        "vextractf128 $1, %ymm14, %xmm1\n\tvpor %xmm1, %xmm0, %xmm0\n\t"
        "vextractf128 $1, %ymm15, %xmm1\n\tvpor %xmm1, %xmm0, %xmm0\n\t"
        "xorl %eax, %eax\n\t"
        "vptest %xmm0, %xmm0\n\t"
        "setnz %al\n\t"
        "vzeroupper\n\t"
        "ret");
}

}  // namespace testsupport
