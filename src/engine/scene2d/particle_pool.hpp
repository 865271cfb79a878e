// ParticlePool: every emitter's particles in one set of columns (one array per field), one block
// per emitter, with a free list of released blocks. One pool per thread, so an emitter keeps its
// block whichever tree it is in (or none) and moving between trees copies nothing. Columns, not
// records: the frame's aging loop reads and writes each field of neighbouring particles together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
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
    // A block's place in the pool. Offsets stay valid when the pool grows; columns do not.
    struct Block {
        uint32_t offset = 0;
        uint32_t size = 0;
    };
    // A block's fields, each an array of its `size` particles.
    template <class D, class B>
    struct ColumnsOf {
        D* position_x;
        D* position_y;
        D* velocity_x;
        D* velocity_y;
        D* scale;
        D* age;
        D* lifetime;
        B* alive;
        std::size_t size;

        Particle operator[](std::size_t i) const {
            return {{position_x[i], position_y[i]},
                    {velocity_x[i], velocity_y[i]},
                    scale[i],
                    age[i],
                    lifetime[i],
                    alive[i] != 0};
        }
    };
    using Columns = ColumnsOf<double, uint8_t>;
    using ConstColumns = ColumnsOf<const double, const uint8_t>;

    static ParticlePool& local();

    // A block of `size` dead particles: a released block of that size first, else the front of a
    // larger one, else new room at the end.
    Block acquire(uint32_t size);
    void release(Block block);

    // Inline: the frame's aging asks for every live emitter's columns.
    Columns columns(Block block) {
        const std::size_t o = block.offset;
        return {position_x_.data() + o, position_y_.data() + o, velocity_x_.data() + o,
                velocity_y_.data() + o, scale_.data() + o,      age_.data() + o,
                lifetime_.data() + o,   alive_.data() + o,      block.size};
    }
    ConstColumns columns(Block block) const {
        const Columns c = const_cast<ParticlePool&>(*this).columns(block);
        return {c.position_x, c.position_y, c.velocity_x, c.velocity_y, c.scale, c.age, c.lifetime, c.alive, c.size};
    }
    // Slots held by blocks in use or free, and the free ones among them.
    std::size_t capacity() const { return age_.size(); }
    std::size_t free_slots() const;

private:
    void resize(std::size_t size);

    std::vector<double> position_x_, position_y_, velocity_x_, velocity_y_, scale_, age_, lifetime_;
    std::vector<uint8_t> alive_;
    std::vector<Block> free_;
};

// A block's particles read as records, in slot order.
class ParticleView {
public:
    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Particle;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Particle;

        iterator() = default;
        iterator(const ParticlePool::ConstColumns* columns, std::size_t i) : columns_(columns), i_(i) {}
        Particle operator*() const { return (*columns_)[i_]; }
        iterator& operator++() {
            ++i_;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++i_;
            return before;
        }
        bool operator==(const iterator& o) const { return i_ == o.i_; }

    private:
        const ParticlePool::ConstColumns* columns_ = nullptr;
        std::size_t i_ = 0;
    };

    explicit ParticleView(ParticlePool::ConstColumns columns) : columns_(columns) {}
    std::size_t size() const { return columns_.size; }
    Particle operator[](std::size_t i) const { return columns_[i]; }
    iterator begin() const { return {&columns_, 0}; }
    iterator end() const { return {&columns_, columns_.size}; }

private:
    ParticlePool::ConstColumns columns_;
};

}  // namespace engine
