// Heap allocations made by this program so far: every benchmark links a replaced global
// operator new that counts them. While stack recording is on, the call stacks of the first few
// allocations are kept (in fixed storage, so recording itself allocates nothing) to be printed
// when a frame that should not allocate does.
#pragma once

#include <cstddef>
#include <cstdio>

namespace bench_support {

std::size_t allocationCount();

// Records the call stacks of the next allocations, up to a fixed number, until turned off.
void recordAllocationStacks(bool on);
// Forgets the stacks recorded so far.
void clearAllocationStacks();
// How many different stacks were recorded (at most a fixed number).
std::size_t recordedAllocationStacks();
// Writes each recorded stack with how often it allocated, one frame a line (the function where the
// program exports it, and the module offset for addr2line), to `out`.
void printAllocationStacks(std::FILE* out);

}  // namespace bench_support
