/*
 * Builds an ordered list of paths where a font file may lie, then picks one of them.
 * font_candidates() only joins paths and never touches the disk: the program's own share folder
 * comes first, then the data folders, each tried with every usual font subfolder. pick_font() does
 * the disk checks in that order and leaves judging the file itself to the caller's function.
 */
#include "engine/render/font_locator.hpp"

#include <string_view>
#include <system_error>

namespace engine {

namespace {

// Folders of the usual font packages, under each data folder.
constexpr const char* FONT_SUBDIRS[] = {"fonts/truetype/dejavu", "fonts/dejavu", "fonts/TTF", "fonts"};

// "/a::b:/c" gives /a and /c: the empty part and the relative b are dropped.
std::vector<std::filesystem::path> split_dirs(std::string_view list) {
    std::vector<std::filesystem::path> out;
    while (!list.empty()) {
        const auto colon = list.find(':');
        const std::string_view part = list.substr(0, colon);
        // Relative entries are ignored, as the XDG rules ask.
        if (!part.empty() && part.front() == '/') out.emplace_back(part);
        // The last part is handled by now; going on would compute npos + 1, which wraps to 0, and
        // loop forever.
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return out;
}

}  // namespace

std::vector<std::filesystem::path> font_candidates(const std::filesystem::path& program_dir, const char* data_dirs,
                                                   const std::string& file_name) {
    std::vector<std::filesystem::path> out;
    // A program in /opt/game/bin looks under /opt/game/share.
    if (!program_dir.empty()) out.push_back(program_dir.parent_path() / "share/lanekeeper/fonts" / file_name);
    // The XDG default when the variable is unset or empty.
    std::vector<std::filesystem::path> dirs = split_dirs(data_dirs ? data_dirs : "");
    // A list with nothing but relative entries ends up here too.
    if (dirs.empty()) dirs = split_dirs("/usr/local/share:/usr/share");
    for (const auto& dir : dirs)
        for (const char* sub : FONT_SUBDIRS) out.push_back(dir / sub / file_name);
    return out;
}

std::optional<std::filesystem::path> pick_font(const std::vector<std::filesystem::path>& candidates,
                                               const std::function<bool(const std::filesystem::path&)>& accept) {
    std::optional<std::filesystem::path> existing;
    for (const auto& path : candidates) {
        std::error_code ec;
        // With the error_code overload an unreadable path is skipped instead of throwing.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        if (accept(path)) return path;
        if (!existing) existing = path;
    }
    return existing;
}

}  // namespace engine
