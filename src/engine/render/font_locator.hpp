// Where the UI face is looked for at run time: the copy installed beside the program first
// (<prefix>/share/lanekeeper/fonts, found from the program's own path), then the system's font
// folders under $XDG_DATA_DIRS. Only a file of the size and hash the build took is chosen, since
// the TrueType rasteriser must never see another face; no absolute path is built in.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The places to look, best first, for a face named `file_name`. `program_dir` is the running
// program's folder (empty when unknown); `data_dirs` is $XDG_DATA_DIRS (nullptr when unset).
std::vector<std::filesystem::path> font_candidates(const std::filesystem::path& program_dir, const char* data_dirs,
                                                   const std::string& file_name);

// The first candidate `accept` takes; without one, the first that exists (so loading it says
// why it is refused), else nothing.
std::optional<std::filesystem::path> pick_font(const std::vector<std::filesystem::path>& candidates,
                                               const std::function<bool(const std::filesystem::path&)>& accept);

}  // namespace engine
