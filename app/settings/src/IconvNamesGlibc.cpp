/*
 * Gives back each name unchanged, so no alias is substituted under this C library.
 */
#include "IconvNames.h"

namespace textcipher {

std::string IconvName(const std::string& name)
{
    return name;
}

}  // namespace textcipher
