/*
 * The signal handler only raises a flag, which running sessions poll through interrupted() to stop
 * in their own time.
 */
#include "game/launch/interrupts.hpp"

#include <csignal>

namespace game {

namespace {

// A type that a signal handler may write to; it is never lowered again.
volatile std::sig_atomic_t g_interrupted = 0;

void on_interrupt(int) {
    g_interrupted = 1;
}

}  // namespace

void catch_interrupts() {
    std::signal(SIGINT, on_interrupt);
    std::signal(SIGTERM, on_interrupt);
}

bool interrupted() {
    return g_interrupted != 0;
}

}  // namespace game
