// A wrong option, value or file named on the command line: one line on standard error naming it,
// then exit status 2.
#pragma once

#include <string>

namespace game {

// Returns the exit status 2.
int refuse(const std::string& problem);

// Where this build shows a refusal besides standard error (the browser's page); each build's
// session runners define it.
void show_refusal(const std::string& problem);

}  // namespace game
