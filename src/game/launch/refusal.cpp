/*
 * Tells a refusal on standard error and through show_refusal, for callers to return its status.
 */
#include "game/launch/refusal.hpp"

#include <cstdio>

namespace game {

int refuse(const std::string& problem) {
    std::fprintf(stderr, "lanekeeper: %s (see --help)\n", problem.c_str());
    show_refusal(problem);
    return 2;
}

}  // namespace game
