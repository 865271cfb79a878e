// TweenRunner: the tree system that drives a tree's tweens once per frame, in the order they
// were created, and drops them when they end. The free functions below are the usual way in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/tween.hpp"
#include "engine/core/scene_tree.hpp"

namespace engine {

class TweenRunner final : public TreeSystem {
public:
    void process_step(SceneTree& tree, double delta, double real_delta) override;

    // Drives `tween` from the next frame of `tree` on.
    void add(std::shared_ptr<Tween> tween, const SceneTree& tree);
    void kill_all();
    // Tweens that have not ended and are not held by pause() or stop().
    std::size_t running_count() const;
    // Tweens held, ended ones included until the next frame drops them.
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::shared_ptr<Tween> tween;
        uint64_t added_in_frame = 0;
    };

    // Takes in the tweens waiting for their node to enter this tree.
    void adopt_waiting(SceneTree& tree);
    void insert_in_creation_order(std::shared_ptr<Tween> tween, uint64_t frame);
    static constexpr std::size_t PREFETCH_FROM = 64;
    void prefetch_ahead(std::size_t i) const;

    std::vector<Entry> entries_;
    std::vector<std::shared_ptr<Tween>> ended_;  // scratch for process_step
    // The highest serial ever inserted.
    uint64_t newest_serial_ = 0;
    bool stepping_ = false;
    bool killing_ = false;
};

// A tween bound to `owner`, running from the next frame. Its pause mode follows the owner, and it
// ends silently when the owner is freed. If the owner is outside any tree, the tween waits (held
// by a per-thread list) and starts on the first frame after the owner is inside a tree that has
// a TweenRunner: any tree where a tween was already made or counted, or that asked for one with
// tree.system<TweenRunner>(). A tween whose owner moves to another tree moves with it the same way.
std::shared_ptr<Tween> create_tween(Node& owner);
// Kills every tween the tree drives.
void kill_all_tweens(SceneTree& tree);
std::size_t running_tween_count(SceneTree& tree);

}  // namespace engine
