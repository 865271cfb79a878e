// ParticleSystem: the tree system that ages the particles of every emitter in its tree in one
// loop over their blocks of the shared pool, as the frame's walk starts. Each emitter then only
// emits and reports in its own turn of the walk, so emission still sees the tree as it stands at
// that turn.
// One per tree, via tree.system<ParticleSystem>(). Only emitters with live particles are on its
// list, so the death bursts waiting for their deaths cost it nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/scene_tree.hpp"

namespace engine {

class Particles2D;

class ParticleSystem final : public TreeSystem {
public:
    void process_walk_starting(SceneTree& tree, double delta) override;

    // Emitters in the tree with live particles.
    std::size_t live_emitter_count() const { return emitters_.size(); }
    // Which walk last aged the particles; an emitter aged by it does not age them again.
    uint64_t walk_serial() const { return walk_serial_; }

private:
    friend class Particles2D;

    void add(Particles2D& emitter);
    void remove(Particles2D& emitter);

    std::vector<Particles2D*> emitters_;  // unordered: each emitter's particles are its own
    uint64_t walk_serial_ = 0;
};

}  // namespace engine
