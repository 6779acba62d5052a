// Heap allocations made by this program so far: every benchmark links a replaced global
// operator new that counts them.
#pragma once

#include <cstddef>

namespace bench_support {

std::size_t allocationCount();

}  // namespace bench_support
