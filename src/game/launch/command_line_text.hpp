// The program's --help and --version texts, printed on standard output (the manual page is made
// from them).
#pragma once

namespace game {

// Both return the exit status 0.
int print_help();
int print_version();

}  // namespace game
