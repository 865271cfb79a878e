// The floor the busy scene is measured against: the same traffic (an enemy and a bullet every six
// frames, overlaps, a fade-in, a kill burst of 16 particles, a pop-up with four tweens and two
// waits) written as a plain loop over structs, no engine at all.
#pragma once

namespace bench {

struct PlainLoopResult {
    long spawned = 0;
    long kills = 0;
    long leaks = 0;
    double wall_seconds = 0.0;
};

PlainLoopResult run_plain_loop(long frames);

}  // namespace bench
