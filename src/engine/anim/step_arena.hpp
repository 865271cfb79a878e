// StepArena: the memory a tween's steps live in. The first block is part of the tween itself, so
// a tween of a few steps costs no allocation beyond its own; longer tweens add heap blocks. Nothing
// ever moves, so a reference to a step stays good while the tween grows.
#pragma once

#include <cstddef>

namespace engine {

class StepArena {
public:
    StepArena() = default;
    StepArena(const StepArena&) = delete;
    StepArena& operator=(const StepArena&) = delete;
    // Frees the blocks only: whoever built objects here destroys them first.
    ~StepArena();

    // Room for `size` bytes at `align` (at most that of std::max_align_t).
    void* allocate(std::size_t size, std::size_t align);

private:
    // Enough for the usual tween of four property steps.
    static constexpr std::size_t INLINE_BYTES = 1024;
    static constexpr std::size_t MIN_BLOCK_BYTES = 2048;

    struct alignas(std::max_align_t) Block {
        Block* next = nullptr;
    };

    alignas(std::max_align_t) std::byte inline_[INLINE_BYTES];
    std::byte* cursor_ = inline_;
    std::byte* end_ = inline_ + INLINE_BYTES;
    Block* blocks_ = nullptr;
};

}  // namespace engine
