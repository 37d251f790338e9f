#include "platform/HugePages.h"

namespace platform {

// Windows gives large pages only to a process holding a privilege, and only
// for memory allocated as such: the heap's buffers stay as they are.
void AskForHugePages(void*, std::size_t) noexcept
{
}

}  // namespace platform
