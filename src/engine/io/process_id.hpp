// The ids that name a process in the files it leaves behind, and whether such a process still runs.
#pragma once

#include <string_view>

namespace engine {

unsigned long current_process_id();

// True while a process with this id exists (one we may not signal counts as existing), so that
// what it owns is left alone. Ids are reused: an unrelated process keeps a leftover for a while.
bool process_is_running(unsigned long pid);

// The PID of a "<PID>-<N>" tag (two whole numbers) that names a process's leftovers, or 0.
unsigned long pid_in_tag(std::string_view tag);

}  // namespace engine
