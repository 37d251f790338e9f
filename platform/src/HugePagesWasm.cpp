#include "platform/HugePages.h"

namespace platform {

// WebAssembly's memory is one linear buffer that the runtime grows: there
// are no pages to advise.
void AskForHugePages(void*, std::size_t) noexcept
{
}

}  // namespace platform
