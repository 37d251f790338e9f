/*
 * Tests x86 AES support at run time.
 */
#include "ProcessorAES.h"

namespace testsupport {

bool ProcessorHasAES()
{
    // Fills in the processor data that the query reads.
    __builtin_cpu_init();
    return __builtin_cpu_supports("aes") != 0;
}

}  // namespace testsupport
