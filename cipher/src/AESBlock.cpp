#include "AESBlockPaths.h"

namespace AESCipher {

namespace paths {

const BlockRoutines& ActiveRoutines()
{
    // The one decision per process; a function-local static is made once,
    // safely when threads race to it.
    static const BlockRoutines& active = FirstRunnable(Candidates());
    return active;
}

}  // namespace paths

void EncryptBlock(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output)
{
    paths::ActiveRoutines().encrypt(input, schedule, output);
}

void DecryptBlock(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output)
{
    paths::ActiveRoutines().decrypt(input, schedule, output);
}

const char* BlockImplementation()
{
    return paths::ActiveRoutines().name;
}

}  // namespace AESCipher
