// The two kinds of run: survival and training, with the ids the stored records, the missions, the
// menus' buttons and the console know them by ("timer" and "constant").
#pragma once

#include <optional>
#include <string_view>

namespace game {

enum class RunMode { Timer, Constant };

constexpr std::string_view mode_id(RunMode mode) {
    return mode == RunMode::Timer ? "timer" : "constant";
}

// The mode of an id; none for any other text.
constexpr std::optional<RunMode> mode_of(std::string_view id) {
    if (id == "timer") return RunMode::Timer;
    if (id == "constant") return RunMode::Constant;
    return std::nullopt;
}

}  // namespace game
