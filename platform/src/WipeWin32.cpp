/*
 * Uses SecureZeroMemory because a plain memset could be optimised away.
 */
#include "platform/Wipe.h"

#include <windows.h>

namespace platform {

void SecureWipe(void* data, std::size_t n) noexcept
{
    SecureZeroMemory(data, n);
}

}  // namespace platform
