// Gallery views: the game's templates, animations and widgets put on screen for review, without
// playing. `--gallery` shows them all on one review screen; `--gallery arena` stages an arena as
// it looks mid-run out of the real templates. The draw benchmark uses the same arena, busier.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.hpp"

namespace game {

class Game;

inline constexpr std::string_view GALLERY_REVIEW = "";
inline constexpr std::string_view GALLERY_ARENA = "arena";

// The names `--gallery` takes: "" (the review screen) and "arena".
const std::vector<std::string_view>& gallery_names();
bool is_gallery_name(std::string_view name);

struct ArenaStaging {
    int enemies = 10;      // walking in, spread over the six lanes
    int popups = 4;        // score pop-ups kept on screen by kills happening all the time
    bool hud = true;       // clock, accuracy, score and combo
    bool notice = true;    // the speed-up badge beside the clock, now and then
    double run_seconds = 102.0;  // the time the clock starts from
};

// Each builds its view into the game's tree (services booted, no play field) and returns the
// view's root, or null when a template is missing (with a console line).
engine::Node* build_arena_view(Game& game, const ArenaStaging& staging = {});
engine::Node* build_review_view(Game& game);
// By name; null for an unknown name.
engine::Node* build_gallery(Game& game, std::string_view name);

}  // namespace game
