// Keeps the memory of finished routines for the next ones of a similar size, so starting a
// routine in a warmed-up game (a sound delay, a hit's lane change) takes no trip to the heap.
#pragma once

#include <cstddef>

namespace engine::routine_frames {

void* take(std::size_t size);
void give(void* frame, std::size_t size) noexcept;

}  // namespace engine::routine_frames
