// Memory for the tweens create_tween makes. A freed block is kept by its thread and handed to
// the next tween: a busy scene makes and drops tweens every few frames, and reusing the block
// freed last spares the allocator and finds the memory still in cache.
#pragma once

#include <cstddef>

namespace engine {

namespace tween_blocks {
void* take(std::size_t bytes);
void give_back(void* block, std::size_t bytes) noexcept;
}  // namespace tween_blocks

// For std::allocate_shared, which allocates the tween and its shared count as one block.
template <class T>
struct TweenBlockAllocator {
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "blocks come from plain operator new");

    TweenBlockAllocator() = default;
    template <class U>
    TweenBlockAllocator(const TweenBlockAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit

    T* allocate(std::size_t n) { return static_cast<T*>(tween_blocks::take(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { tween_blocks::give_back(block, n * sizeof(T)); }

    template <class U>
    bool operator==(const TweenBlockAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
