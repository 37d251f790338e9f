#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made by this process so far (operator new, all forms).
std::uint64_t Allocations();

}  // namespace bench
