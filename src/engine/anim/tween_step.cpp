/*
 * Stores a tween's step records inline first and on the heap once they outgrow that, and hands
 * them between lists.
 */
#include "engine/anim/tween_step.hpp"

#include <algorithm>
#include <utility>

namespace engine {

std::size_t StepList::add() {
    if (data_ == inline_) {
        if (size_ < INLINE) {
            data_[size_] = TweenStep{};
            return size_++;
        }
        heap_.assign(inline_, inline_ + size_);
    }
    heap_.emplace_back();
    data_ = heap_.data();
    return size_++;
}

void StepList::take_into(StepList& into) {
    if (data_ == inline_) {
        std::copy(inline_, inline_ + size_, into.inline_);
        into.data_ = into.inline_;
    } else {
        into.heap_ = std::exchange(heap_, {});
        into.data_ = into.heap_.data();
    }
    into.size_ = std::exchange(size_, 0);
    // Without this, data_ would still point at the heap buffer that `into` now owns.
    data_ = inline_;
}

}  // namespace engine
