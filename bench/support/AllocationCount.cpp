// Counting replacements of the global allocation functions; plain malloc and free underneath.
#include "bench/support/AllocationCount.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> allocations{0};

constexpr std::size_t maxStacks = 32;
constexpr int maxDepth = 24;

struct Stack {
    std::array<void*, maxDepth> frames{};
    int depth = 0;
    std::size_t size = 0;   // bytes asked for the first time
    std::size_t times = 0;  // allocations seen with this very stack
};

std::array<Stack, maxStacks> stacks;
std::size_t stacksKept = 0;
bool recording = false;
thread_local bool insideRecord = false;  // backtrace() may itself allocate the first time

void record(std::size_t size) {
    if (!recording || insideRecord || stacksKept >= maxStacks) return;
    insideRecord = true;
    Stack& s = stacks[stacksKept];
    s.depth = backtrace(s.frames.data(), maxDepth);
    s.size = size;
    s.times = 1;
    const auto same = std::find_if(
        stacks.begin(), stacks.begin() + static_cast<std::ptrdiff_t>(stacksKept), [&s](const Stack& kept) {
            return kept.depth == s.depth &&
                   std::equal(s.frames.begin(), s.frames.begin() + s.depth, kept.frames.begin());
        });
    if (same != stacks.begin() + static_cast<std::ptrdiff_t>(stacksKept))
        ++same->times;
    else
        ++stacksKept;
    insideRecord = false;
}

// "function+offset (module+offset)"; the module offset is what addr2line takes.
void printFrame(std::FILE* out, void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0) {
        std::fprintf(out, "    %p\n", address);
        return;
    }
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    const auto base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    const char* module = info.dli_fname ? info.dli_fname : "?";
    if (info.dli_sname == nullptr) {
        std::fprintf(out, "    ? (%s+0x%zx)\n", module, static_cast<std::size_t>(at - base));
        return;
    }
    int status = 0;
    char* readable = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    std::fprintf(out, "    %.160s+0x%zx (%s+0x%zx)\n", status == 0 ? readable : info.dli_sname,
                 static_cast<std::size_t>(at - reinterpret_cast<std::uintptr_t>(info.dli_saddr)), module,
                 static_cast<std::size_t>(at - base));
    std::free(readable);
}

}  // namespace

std::size_t bench_support::allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

void bench_support::recordAllocationStacks(bool on) {
    static bool unwinderLoaded = false;
    if (on && !unwinderLoaded) {
        // The first backtrace() loads the unwinder, which allocates: do that outside the record.
        void* warm[2];
        insideRecord = true;
        backtrace(warm, 2);
        insideRecord = false;
        unwinderLoaded = true;
    }
    recording = on;
}

void bench_support::clearAllocationStacks() {
    stacksKept = 0;
}

std::size_t bench_support::recordedAllocationStacks() {
    return stacksKept;
}

void bench_support::printAllocationStacks(std::FILE* out) {
    for (std::size_t i = 0; i < stacksKept; ++i) {
        std::fprintf(out, "allocation stack %zu: %zu times, first %zu bytes\n", i + 1, stacks[i].times,
                     stacks[i].size);
        // Skips this file's own frames (record, operator new).
        for (int f = stacks[i].depth > 2 ? 2 : 0; f < stacks[i].depth; ++f)
            printFrame(out, stacks[i].frames[static_cast<std::size_t>(f)]);
    }
}

// GCC sees the inlined free() meet an operator new result and takes it for a mismatch; here the
// pairing is by design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    record(size);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop
