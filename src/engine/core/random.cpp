/*
 * Expands one 64-bit seed into four state words that each draw advances; float and range draws go
 * through next_u64, so the same seed and call order repeat the same results.
 */
#include "engine/core/random.hpp"

#include <chrono>
#include <utility>

namespace engine {

namespace {

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::set_seed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    // x advances on each call, so even seed 0 avoids the all-zero state, which would yield only
    // zeros.
    for (auto& s : state_) s = splitmix64(x);
}

// xoshiro256**: small, fast and well distributed.
uint64_t Random::next_u64() {
    const uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

// 53 bits fit a double exactly; the largest result is 1 - 2^-53.
double Random::randf() { return static_cast<double>(next_u64() >> 11) * 0x1.0p-53; }

int64_t Random::randi_range(int64_t from, int64_t to) {
    if (from > to) std::swap(from, to);
    const uint64_t span = static_cast<uint64_t>(to) - static_cast<uint64_t>(from);
    // Here span + 1 would wrap to 0 and the modulo would divide by zero.
    if (span == UINT64_MAX) return static_cast<int64_t>(next_u64());
    const uint64_t range = span + 1;
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % range);
    uint64_t v = next_u64();
    while (v >= limit) v = next_u64();
    // Unsigned wraparound handles negatives: from -3, remainder 2 gives -1.
    return static_cast<int64_t>(static_cast<uint64_t>(from) + v % range);
}

uint64_t seed_from_clock() {
    auto now = std::chrono::steady_clock::now().time_since_epoch().count() ^
               std::chrono::system_clock::now().time_since_epoch().count();
    uint64_t x = static_cast<uint64_t>(now);
    // Mixing spreads close clock readings into very different seeds.
    return splitmix64(x);
}

}  // namespace engine
