// A processor family without AES instructions known to this unit: the table
// routines are its only path.

#include "AESBlockPaths.h"

namespace AESCipher::paths {

const BlockRoutines* HardwareRoutines()
{
    return nullptr;
}

}  // namespace AESCipher::paths
