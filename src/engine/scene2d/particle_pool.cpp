#include "engine/scene2d/particle_pool.hpp"

#include <algorithm>

namespace engine {

ParticlePool& ParticlePool::local() {
    thread_local ParticlePool pool;
    return pool;
}

void ParticlePool::resize(std::size_t size) {
    position_x_.resize(size);
    position_y_.resize(size);
    velocity_x_.resize(size);
    velocity_y_.resize(size);
    scale_.resize(size);
    age_.resize(size);
    lifetime_.resize(size);
    alive_.resize(size);
}

ParticlePool::Block ParticlePool::acquire(uint32_t size) {
    if (size == 0) return {};
    // Emitters of one kind ask for one size, so an exact fit is the usual case and the pool does
    // not fragment as enemies come and go.
    auto fit = std::find_if(free_.begin(), free_.end(), [size](const Block& b) { return b.size == size; });
    if (fit == free_.end())
        fit = std::find_if(free_.begin(), free_.end(), [size](const Block& b) { return b.size > size; });
    Block block{};
    if (fit != free_.end()) {
        block = {fit->offset, size};
        if (fit->size == size) {
            free_.erase(fit);
        } else {
            fit->offset += size;
            fit->size -= size;
        }
    } else {
        block = {static_cast<uint32_t>(capacity()), size};
        resize(capacity() + size);
    }
    // Each slot as a default Particle.
    const Particle dead{};
    const Columns c = columns(block);
    std::fill_n(c.position_x, size, dead.position.x);
    std::fill_n(c.position_y, size, dead.position.y);
    std::fill_n(c.velocity_x, size, dead.velocity.x);
    std::fill_n(c.velocity_y, size, dead.velocity.y);
    std::fill_n(c.scale, size, dead.scale);
    std::fill_n(c.age, size, dead.age);
    std::fill_n(c.lifetime, size, dead.lifetime);
    std::fill_n(c.alive, size, uint8_t{0});
    return block;
}

void ParticlePool::release(Block block) {
    if (block.size == 0) return;
    // The last block gives its room back, so a pool emptied of emitters shrinks to nothing in use.
    if (block.offset + block.size == capacity()) {
        resize(block.offset);
        // A free block now at the end goes with it.
        for (bool shrunk = true; shrunk;) {
            shrunk = false;
            for (auto it = free_.begin(); it != free_.end(); ++it) {
                if (it->offset + it->size == capacity()) {
                    resize(it->offset);
                    free_.erase(it);
                    shrunk = true;
                    break;
                }
            }
        }
        return;
    }
    free_.push_back(block);
}

std::size_t ParticlePool::free_slots() const {
    std::size_t n = 0;
    for (const Block& b : free_) n += b.size;
    return n;
}

}  // namespace engine
