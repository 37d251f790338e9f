#include "platform/HugePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

void AskForHugePages(void* data, std::size_t size) noexcept
{
    if (size < HugePageBuffer)
        return;
    // The advice takes whole pages: all that hold part of the buffer. For a
    // buffer the allocator mapped on its own, that is the whole mapping, so
    // that the advice does not split it and realloc can still move it.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = start / page * page;
    const std::uintptr_t end = (start + size + page - 1) / page * page;
    // Refused where the kernel has no transparent huge pages: small pages
    // then, as without the advice.
    madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace platform
