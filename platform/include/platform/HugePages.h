#pragma once

#include <cstddef>

namespace platform {

// Buffers from this size on are worth backing by huge pages: faulting in
// fresh memory a small page at a time costs far more than the work done on
// it.
inline constexpr std::size_t HugePageBuffer = std::size_t{2} << 20;

// Asks the system to back the pages that hold [data, data + size) by huge
// pages where they are not yet touched, where it has them and allows asking
// (Linux's transparent huge pages); does nothing for less than
// HugePageBuffer bytes, and nothing where the system has no such advice.
// Never fails: the memory works either way.
void AskForHugePages(void* data, std::size_t size) noexcept;

}  // namespace platform
