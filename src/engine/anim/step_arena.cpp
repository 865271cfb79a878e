/*
 * Hands out memory by moving a cursor through the current block; a request that does not fit opens
 * a heap block, linked into a list the destructor walks.
 */
#include "engine/anim/step_arena.hpp"

#include <algorithm>
#include <cstdint>
#include <new>

namespace engine {

StepArena::~StepArena() {
    while (blocks_) {
        Block* next = blocks_->next;
        blocks_->~Block();
        ::operator delete(static_cast<void*>(blocks_));
        blocks_ = next;
    }
}

void* StepArena::allocate(std::size_t size, std::size_t align) {
    const auto at = reinterpret_cast<std::uintptr_t>(cursor_);
    // Rounds up to a multiple of `align`, a power of two: 20 at align 16 gives (20 + 15) & ~15 =
    // 32.
    const std::uintptr_t aligned = (at + (align - 1)) & ~static_cast<std::uintptr_t>(align - 1);
    if (aligned + size <= reinterpret_cast<std::uintptr_t>(end_)) {
        cursor_ = reinterpret_cast<std::byte*>(aligned + size);
        return reinterpret_cast<void*>(aligned);
    }
    // The rest of the current block is left unused; a block's data starts aligned for anything.
    const std::size_t data = std::max(size, MIN_BLOCK_BYTES);
    // If this throws, the cursor and the list are still unchanged.
    void* raw = ::operator new(sizeof(Block) + data);
    Block* block = ::new (raw) Block{blocks_};
    blocks_ = block;
    std::byte* start = reinterpret_cast<std::byte*>(block) + sizeof(Block);
    cursor_ = start + size;
    end_ = start + data;
    return start;
}

}  // namespace engine
