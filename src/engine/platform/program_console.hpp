// Where a program's console lines go when it may have been started without a console: a Windows
// program of the GUI subsystem opens none (a double-click shows no window full of log lines), so
// it writes to its parent's console when it was started from one, and to a log file in any case.
// Elsewhere both calls do nothing: the system keeps a program's output.
#pragma once

#include <filesystem>

namespace engine {

// Standard output and error that are already redirected (a pipe, a file) stay as they are; others
// go to the console of the program that started this one, when there is one. Call it first.
void attach_parent_console();

// Every console line of the session also goes to `file` (replaced at each start). False when the
// file cannot be opened; the session plays on without it.
bool start_console_log(const std::filesystem::path& file);

}  // namespace engine
