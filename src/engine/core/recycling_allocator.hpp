// An allocator for the small shared objects that come and go with every node, connection and wait
// (anchors, signal cores, tree timers): a freed block goes on a list of its size kept by the
// thread that freed it and is handed out again, so a busy scene's steady state asks the heap for
// nothing. Meant for std::allocate_shared.
#pragma once

#include <cstddef>
#include <new>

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
                free.head = *static_cast<void**>(block);
                return block;
            }
        }
        return ::operator new(SIZE);
    }

    static void give(void* block) noexcept {
        // Objects freed while the thread ends, after its list went, go straight back.
        if (closed_) {
            ::operator delete(block);
            return;
        }
        List& free = list();
        *static_cast<void**>(block) = free.head;
        free.head = block;
    }

private:
    struct List {
        void* head = nullptr;
        ~List() {
            closed_ = true;
            while (head) {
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
