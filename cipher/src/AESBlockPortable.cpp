// Where the processor has no AES instructions known to this unit, the table
// routines are the only path: the choice never falls on these.

#include "AESBlockPaths.h"

namespace AESCipher::paths {

void EncryptBlockAESNI(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output)
{
    EncryptBlockTables(input, schedule, output);
}

void DecryptBlockAESNI(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output)
{
    DecryptBlockTables(input, schedule, output);
}

std::uint32_t ProcessorCpuidLeaf1Ecx()
{
    return 0;
}

}  // namespace AESCipher::paths
