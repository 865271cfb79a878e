// Ctrl+C and a termination request end a desktop session the way closing its window does: the
// loop stops after the frame and the session's files are still written.
#pragma once

namespace game {

void catch_interrupts();
bool interrupted();

}  // namespace game
