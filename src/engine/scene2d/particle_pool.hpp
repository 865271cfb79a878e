// ParticlePool: every emitter's particles in one contiguous array, one block per emitter, with a
// free list of released blocks. One pool per thread, so an emitter keeps its block whichever tree
// it is in (or none) and moving between trees copies nothing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/math.hpp"

namespace engine {

// One particle as a renderer needs it. Positions are local to the emitter with local_coords,
// else in the emitter's canvas space (world or layer). Its colour follows from its age
// (Particles2D::color_of).
struct Particle {
    Vec2 position{};
    Vec2 velocity{};
    double scale = 1.0;
    double age = 0.0;
    double lifetime = 0.0;
    bool alive = false;
};

class ParticlePool {
public:
    // A block's place in the pool. Offsets stay valid when the pool grows; spans do not.
    struct Block {
        uint32_t offset = 0;
        uint32_t size = 0;
    };

    static ParticlePool& local();

    // A block of `size` dead particles: a released block of that size first, else the front of a
    // larger one, else new room at the end.
    Block acquire(uint32_t size);
    void release(Block block);

    std::span<Particle> particles(Block block) { return {particles_.data() + block.offset, block.size}; }
    std::span<const Particle> particles(Block block) const { return {particles_.data() + block.offset, block.size}; }
    // Slots held by blocks in use or free, and the free ones among them.
    std::size_t capacity() const { return particles_.size(); }
    std::size_t free_slots() const;

private:
    std::vector<Particle> particles_;
    std::vector<Block> free_;
};

}  // namespace engine
