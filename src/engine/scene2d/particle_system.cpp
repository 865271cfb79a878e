#include "engine/scene2d/particle_system.hpp"

#include "engine/scene2d/particles2d.hpp"

namespace engine {

void ParticleSystem::add(Particles2D& emitter) {
    emitter.system_index_ = static_cast<uint32_t>(emitters_.size());
    emitters_.push_back(&emitter);
}

void ParticleSystem::remove(Particles2D& emitter) {
    const uint32_t i = emitter.system_index_;
    if (i >= emitters_.size() || emitters_[i] != &emitter) return;
    emitters_[i] = emitters_.back();
    emitters_[i]->system_index_ = i;
    emitters_.pop_back();
    emitter.system_index_ = Particles2D::NOT_IN_SYSTEM;
}

void ParticleSystem::process_walk_starting(SceneTree& tree, double delta) {
    ++walk_serial_;
    ParticlePool& pool = ParticlePool::local();
    for (std::size_t i = 0; i < emitters_.size();) {
        Particles2D* emitter = emitters_[i];
        // Only the emitters this walk will reach: the pause and process modes as it stands.
        if (tree.in_walk(*emitter)) {
            emitter->age_particles(pool, delta);
            emitter->aged_in_walk_ = walk_serial_;
            // Its last particle died: it waits off the list (the slot takes the list's last).
            if (emitter->alive_count_ == 0) {
                remove(*emitter);
                continue;
            }
        }
        ++i;
    }
}

}  // namespace engine
