/*
 * Leaves the wipe to explicit_bzero, whose writes survive dead-store elimination.
 */
#include "platform/Wipe.h"

#include <string.h>

namespace platform {

void SecureWipe(void* data, std::size_t n) noexcept
{
    explicit_bzero(data, n);
}

}  // namespace platform
