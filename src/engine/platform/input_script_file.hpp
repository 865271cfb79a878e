// An input script read from a file in pieces and parsed as it is read: a script refused at a
// line (too many events, a bad value) is never read further, so what the reader holds follows
// the events, not the file's size.
#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/input/input_script.hpp"

namespace engine {

// Lines longer than this are no script's (the longest event line is far shorter).
inline constexpr std::size_t MAX_SCRIPT_LINE_BYTES = 4096;

// The events, or the first problem: line 0 when the file itself cannot be read (the message is
// why), else the line and what is wrong there.
InputScriptResult read_input_script_file(const std::filesystem::path& path, std::uintmax_t max_bytes);

}  // namespace engine
