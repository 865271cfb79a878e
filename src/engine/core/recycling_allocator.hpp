// An allocator for the shared objects that come and go with every node, connection, wait and
// animation (anchors, signal cores, tree timers, tweens): a freed block goes on a list of its size kept by the
// thread that freed it and is handed out again, so a busy scene's steady state asks the heap for
// nothing. Meant for std::allocate_shared.
#pragma once

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define LK_RECYCLING_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LK_RECYCLING_POISON 1
#endif
#endif
#ifdef LK_RECYCLING_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace detail {

// Free blocks of one size, per thread; they go back to the heap when the thread ends.
template <std::size_t SIZE>
class FreeBlocks {
    static_assert(SIZE >= sizeof(void*), "a free block holds the link to the next one");

public:
    static void* take() {
        if (!closed_) {
            List& free = list();
            if (void* block = free.head) {
                set_poisoned(block, false);
                free.head = *static_cast<void**>(block);
                --free.count;
                return block;
            }
        }
        return ::operator new(SIZE);
    }

    static void give(void* block) noexcept {
        // Objects freed while the thread ends, after its list went, go straight back; so do
        // those beyond what any scene keeps alive at once.
        if (closed_ || list().count >= KEPT_MAX) {
            ::operator delete(block);
            return;
        }
        List& free = list();
        *static_cast<void**>(block) = free.head;
        free.head = block;
        ++free.count;
        set_poisoned(block, true);
    }

private:
    static constexpr std::size_t KEPT_MAX = 256;

    // Under the address sanitizer a kept block stays poisoned but for its link, so a stale
    // pointer to a freed object is still caught.
    static void set_poisoned([[maybe_unused]] void* block, [[maybe_unused]] bool poisoned) noexcept {
#ifdef LK_RECYCLING_POISON
        char* rest = static_cast<char*>(block) + sizeof(void*);
        if (poisoned)
            ASAN_POISON_MEMORY_REGION(rest, SIZE - sizeof(void*));
        else
            ASAN_UNPOISON_MEMORY_REGION(rest, SIZE - sizeof(void*));
#endif
    }

    struct List {
        void* head = nullptr;
        std::size_t count = 0;
        ~List() {
            closed_ = true;
            while (head) {
                set_poisoned(head, false);
                void* next = *static_cast<void**>(head);
                ::operator delete(head);
                head = next;
            }
        }
    };
    static List& list() {
        thread_local List free;
        return free;
    }
    static inline thread_local bool closed_ = false;
};

}  // namespace detail

template <class T>
class RecyclingAllocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "blocks come from the plain operator new");

public:
    using value_type = T;

    RecyclingAllocator() = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit

    T* allocate(std::size_t n) {
        if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(detail::FreeBlocks<sizeof(T)>::take());
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        detail::FreeBlocks<sizeof(T)>::give(p);
    }

    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
