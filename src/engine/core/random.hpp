// The shared random generator: one stream per run, seeded at start (fixed by --seed), giving the
// same numbers on every platform (no standard-library distributions, which differ between libraries).
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { set_seed(seed); }

    void set_seed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    uint64_t next_u64();
    uint32_t randi() { return static_cast<uint32_t>(next_u64() >> 32); }
    // Uniform in [0, 1).
    double randf();
    // Uniform in [from, to).
    double randf_range(double from, double to) { return from + (to - from) * randf(); }
    // Uniform whole number in [from, to], both ends included (swapped if given backwards).
    int64_t randi_range(int64_t from, int64_t to);

private:
    uint64_t seed_ = 0;
    uint64_t state_[4] = {};
};

// A seed that differs from start to start.
uint64_t seed_from_clock();

}  // namespace engine
