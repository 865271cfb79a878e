// Weak handles to objects that are owned elsewhere: an anchor outlives its object and is
// cleared when the object is destroyed, so a handle never dangles.
#pragma once

#include <memory>

#include "engine/core/recycling_allocator.hpp"

namespace engine {

class Node;

struct Anchor {
    Node* node = nullptr;
};

// Base of every object that handles and signal connections may watch.
class Anchored {
public:
    Anchored() = default;
    Anchored(const Anchored&) = delete;
    Anchored& operator=(const Anchored&) = delete;
    virtual ~Anchored() { anchor_->node = nullptr; }

    const std::shared_ptr<Anchor>& anchor() const { return anchor_; }

protected:
    void bind_anchor(Node* self) { anchor_->node = self; }

private:
    std::shared_ptr<Anchor> anchor_ = std::allocate_shared<Anchor>(RecyclingAllocator<Anchor>{});
};

// A handle to a node of type T, empty once the node is freed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* node) {  // NOLINT: implicit from a pointer on purpose
        if (node) anchor_ = node->anchor();
    }
    T* get() const { return anchor_ && anchor_->node ? static_cast<T*>(anchor_->node) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { anchor_.reset(); }
    // Where the anchor lives, for loops that fetch it ahead of use; null when empty.
    const Anchor* anchor_address() const { return anchor_.get(); }

private:
    std::shared_ptr<Anchor> anchor_;
};

}  // namespace engine
