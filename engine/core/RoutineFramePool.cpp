/*
 * Rounds frame sizes up to multiples of 64 bytes and keeps freed blocks in one linked list per
 * size class and thread, with the link stored inside the free block. give needs the same size that
 * take got, since the size alone picks the class.
 */
#include "engine/core/RoutineFramePool.h"

#include <array>
#include <new>

namespace engine::routine_frames {
namespace {

constexpr std::size_t granule = 64;
constexpr std::size_t classCount = 32;  // frames up to 2 KiB are kept; larger ones are rare
constexpr std::size_t keptPerClass = 64;

struct FreeBlock {
    FreeBlock* next;
};

// One per thread: routines run on the thread that started them.
struct Pool {
    std::array<FreeBlock*, classCount> heads{};
    std::array<std::size_t, classCount> counts{};
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool() {
        for (FreeBlock* head : heads)
            while (head != nullptr) {
                // Read before the delete, as the link lies in the block being freed.
                FreeBlock* next = head->next;
                ::operator delete(static_cast<void*>(head));
                head = next;
            }
    }
};

thread_local Pool pool;

// Rounds up: 64 bytes give class 1 and 65 give class 2.
std::size_t classOf(std::size_t size) {
    return (size + granule - 1) / granule;  // 1-based: class 0 is never used
}

}  // namespace

void* take(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c >= classCount) return ::operator new(size);
    if (FreeBlock* block = pool.heads[c]) {
        pool.heads[c] = block->next;
        --pool.counts[c];
        return block;
    }
    // Allocates the full class size, so the block can later serve any size of its class: 65 bytes
    // get 128.
    return ::operator new(c* granule);
}

void give(void* frame, std::size_t size) noexcept {
    const std::size_t c = classOf(size);
    if (c >= classCount || pool.counts[c] >= keptPerClass) {
        ::operator delete(frame);
        return;
    }
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = pool.heads[c];
    pool.heads[c] = block;
    ++pool.counts[c];
}

}  // namespace engine::routine_frames
