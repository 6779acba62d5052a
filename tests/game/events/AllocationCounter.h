// Counts every heap allocation of the test binary, through a replaced global operator new, so
// tests can check that a code path allocates nothing. The one replacement in the test binary.
#pragma once

#include <cstddef>

class AllocationCounter {
public:
    // Allocations made by operator new (all forms) since the program started.
    static std::size_t count();
};
