#include "engine/anim/tween_blocks.hpp"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define LK_TWEEN_BLOCKS_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define LK_TWEEN_BLOCKS_POISON 1
#endif
#endif

namespace engine::tween_blocks {
namespace {

// More than any scene keeps alive at once; beyond it, freed blocks go back to the allocator.
constexpr std::size_t KEPT_MAX = 256;

struct FreeBlock {
    FreeBlock* next = nullptr;
};

// The freed blocks of one thread. Every block create_tween asks for has the same size; the
// first one given back sets it, and blocks of any other size are not kept.
struct Kept {
    std::size_t bytes = 0;
    FreeBlock* head = nullptr;
    std::size_t count = 0;

    ~Kept();
};

// Under the address sanitizer a kept block stays poisoned but for its link, so a stale pointer
// to a freed tween is still caught.
void set_poisoned([[maybe_unused]] FreeBlock* block, [[maybe_unused]] std::size_t bytes,
                  [[maybe_unused]] bool poisoned) {
#ifdef LK_TWEEN_BLOCKS_POISON
    if (poisoned)
        ASAN_POISON_MEMORY_REGION(block + 1, bytes - sizeof(FreeBlock));
    else
        ASAN_UNPOISON_MEMORY_REGION(block + 1, bytes - sizeof(FreeBlock));
#endif
}

thread_local Kept kept;
// Set once the thread's list is gone: tweens freed after it (by other objects ending with the
// thread) go straight back to the allocator. Plain data, so it outlives the list.
thread_local bool kept_gone = false;

Kept::~Kept() {
    kept_gone = true;
    while (head) {
        FreeBlock* next = head->next;
        set_poisoned(head, bytes, false);
        head->~FreeBlock();
        ::operator delete(static_cast<void*>(head));
        head = next;
    }
}

}  // namespace

void* take(std::size_t bytes) {
    if (!kept_gone && kept.head && bytes == kept.bytes) {
        FreeBlock* block = kept.head;
        kept.head = block->next;
        --kept.count;
        set_poisoned(block, kept.bytes, false);
        block->~FreeBlock();
        return block;
    }
    return ::operator new(bytes);
}

void give_back(void* block, std::size_t bytes) noexcept {
    if (kept_gone || kept.count >= KEPT_MAX || bytes < sizeof(FreeBlock) || (kept.bytes && bytes != kept.bytes)) {
        ::operator delete(block);
        return;
    }
    kept.bytes = bytes;
    kept.head = ::new (block) FreeBlock{kept.head};
    set_poisoned(kept.head, bytes, true);
    ++kept.count;
}

}  // namespace engine::tween_blocks
