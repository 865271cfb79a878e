// Counts the bench binary's heap allocations (operator new replaced in alloc_count.cpp), so the
// benches report allocations per frame and per spawn. Linked into benches only, never the game.
#pragma once

#include <cstdint>

namespace bench {

// Allocations made by this process so far.
uint64_t allocations();

}  // namespace bench
